/*
 * Converts text in three reversible ways: XXTEA encryption written as base64, Hashids ids for
 * hexadecimal strings, and a letter-plus-digits code for digit strings. Each way back mirrors its
 * way out step by step, so both must change together, and values already written stop decoding
 * when they do. Refused input gives an empty string or list. A Hashids object derives its letters,
 * separators and guards once from salt and alphabet; encoding and decoding then shuffle their own
 * copy of the letters in the same sequence.
 */
#include "game/services/DataEncryptor.h"

#include <cmath>
#include <utility>

#include "engine/base/Base64.h"
#include "engine/base/Singleton.h"

namespace {

constexpr uint32_t kDelta = 0x9e3779b9;

// One XXTEA mixing step for word p with neighbours y (after) and z (before). `e` is 0 to 3, so the
// key index stays in range: p = 5 and e = 2 give (5 & 3) ^ 2 = 3.
uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, std::size_t p, uint32_t e, const XxteaKey& key) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// Takes the first 16 bytes, low byte first, and fills a shorter key with zeros: "abcd" gives
// 0x64636261 and three zero words. Bytes past the sixteenth have no effect. The unsigned cast
// keeps characters from 0x80 up from spreading sign bits over the word.
XxteaKey keyWords(const std::string& key) {
    uint8_t bytes[16] = {};
    for (std::size_t i = 0; i < key.size() && i < sizeof bytes; ++i)
        bytes[i] = static_cast<uint8_t>(key[i]);
    XxteaKey words{};
    for (std::size_t i = 0; i < 16; ++i)
        words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    return words;
}

std::vector<uint32_t> packWords(const uint8_t* bytes, std::size_t count) {
    // Rounds up, so 5 bytes take 2 words and the unused high bytes stay zero.
    std::vector<uint32_t> words((count + 3) / 4, 0);
    for (std::size_t i = 0; i < count; ++i)
        words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    return words;
}

// `count` must not exceed four times the number of words.
std::string unpackBytes(const std::vector<uint32_t>& words, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xff);
    return bytes;
}

// Hashids' deterministic reordering of an alphabet under a salt.
std::string shuffle(std::string alphabet, const std::string& salt) {
    if (salt.empty() || alphabet.size() < 2) return alphabet;
    std::size_t v = 0;
    std::size_t p = 0;
    // Walks from the end, swapping each place with an earlier one chosen by the salt character,
    // its index and the running sum p. For "abc" with salt "A" (65), i = 2 picks 130 % 2 = 0 and
    // gives "cba", then i = 1 swaps the first two and gives "bca".
    for (std::size_t i = alphabet.size() - 1; i > 0; --i, ++v) {
        v %= salt.size();
        std::size_t integer = static_cast<unsigned char>(salt[v]);
        p += integer;
        std::swap(alphabet[i], alphabet[(integer + v + p) % i]);
    }
    return alphabet;
}

// Writes the number in base alphabet size, highest digit first: 5 over "abc" is "bc". The do loop
// gives zero one digit too.
std::string toAlphabet(uint64_t number, const std::string& alphabet) {
    std::string digits;
    do {
        digits.insert(digits.begin(), alphabet[number % alphabet.size()]);
        number /= alphabet.size();
    } while (number > 0);
    return digits;
}

bool fromAlphabet(const std::string& digits, const std::string& alphabet, uint64_t& number) {
    number = 0;
    for (char c : digits) {
        std::size_t index = alphabet.find(c);
        if (index == std::string::npos) return false;
        // Tested before the multiplication, because an unsigned overflow would wrap silently to a
        // wrong number.
        if (number > (UINT64_MAX - index) / alphabet.size()) return false;
        number = number * alphabet.size() + index;
    }
    return true;
}

// Splits at every character of `separators`, keeping empty pieces, as String.split does.
std::vector<std::string> splitAt(const std::string& text, const std::string& separators) {
    // Starting with one piece means even an empty text yields a piece, so decode can read the
    // first without a check.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Remainder in 0..modulus-1 for negative values too.
int64_t wrap(int64_t value, int64_t modulus) {
    // C++ gives a negative remainder for a negative value: -3 % 10 is -3, then adding 10 makes 7.
    // The outer remainder brings values that were already positive back into range.
    return ((value % modulus) + modulus) % modulus;
}

// Both values shape every id, and decode encodes again to compare, so changing either makes
// existing ids undecodable.
constexpr const char* kHashAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kHashMinLength = 8;

}  // namespace

void xxteaEncipher(uint32_t* v, std::size_t n, const XxteaKey& key) {
    if (n < 2) return;
    // Short blocks get more rounds: 32 for 2 words, 11 for 10, and 6 once there are more than 52.
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            uint32_t y = v[p + 1];
            z = v[p] += mix(sum, y, z, p, e, key);
        }
        // The last word's following neighbour wraps round to v[0], already changed in this round;
        // p has reached n - 1 here.
        z = v[n - 1] += mix(sum, v[0], z, p, e, key);
    } while (--rounds);
}

void xxteaDecipher(uint32_t* v, std::size_t n, const XxteaKey& key) {
    if (n < 2) return;
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    // Wraps modulo 2^32 just as the repeated additions in xxteaEncipher do, so it starts at their
    // final sum.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    do {
        uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        // Runs from the last word to the first, undoing the newest change first, so each step sees
        // the same neighbours the enciphering step saw.
        for (; p > 0; --p) {
            uint32_t z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, key);
        }
        y = v[0] -= mix(sum, y, v[n - 1], p, e, key);
        sum -= kDelta;
    } while (--rounds);
}

DataEncryptor* DataEncryptor::getInstance() {
    return engine::Singleton<DataEncryptor>::get();
}

std::string DataEncryptor::encrypt(const std::string& text, const std::string& key) const {
    std::vector<uint32_t> words = packWords(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The byte length travels as the last word, since padding hides it. "hello" becomes 2 words
    // plus the length 5, so 12 bytes and 16 base64 characters.
    words.push_back(static_cast<uint32_t>(text.size()));
    xxteaEncipher(words.data(), words.size(), keyWords(key));
    return engine::base64Encode(unpackBytes(words, words.size() * 4));
}

std::string DataEncryptor::decrypt(const std::string& text, const std::string& key) const {
    std::vector<uint8_t> bytes;
    // The stored form never holds a zero byte; whatever follows one is not part of it.
    if (!engine::base64Decode(text.c_str(), bytes)) return "";
    std::vector<uint32_t> words = packWords(bytes.data(), bytes.size());
    // An empty text is stored as its length word alone, so it too ends here and correctly gives
    // "".
    if (words.size() < 2) return "";
    xxteaDecipher(words.data(), words.size(), keyWords(key));
    std::size_t length = words.back();
    std::size_t capacity = 4 * words.size();
    // The length must fit the word count: with 3 words, capacity is 12 and only 5 to 8 pass. A
    // wrong key usually yields a length outside that range, but one that happens to fit is not
    // noticed.
    if (length + 7 < capacity || length + 4 > capacity) return "";
    return unpackBytes(words, length);
}

std::string DataEncryptor::toHash(const std::string& hex, const std::string& salt) const {
    return Hashids(salt, kHashMinLength, kHashAlphabet).encodeHex(hex);
}

std::string DataEncryptor::fromHash(const std::string& text, const std::string& salt) const {
    // Letters come back in lower case: "AB" hashed and read back is "ab".
    return Hashids(salt, kHashMinLength, kHashAlphabet).decodeHex(text);
}

// Each digit moves by the digit offset, its position and the plain digit before it; the letter
// carries the first pair moved by the letter offset and the sum of the scrambled digits, so a
// changed digit changes the letter too.
std::string DataEncryptor::toHashDigit(const std::string& digits, int32_t letterOffset,
                                       int32_t digitOffset) const {
    if (digits.size() < 3) return "";
    for (char c : digits)
        if (!isDecimalDigit(c)) return "";
    int64_t pair = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (pair > 26) return "";
    // An offset that is too large counts as 0 and is not reduced by remainder; a negative one is
    // kept, and wrap handles it.
    int64_t letterShift = letterOffset < 26 ? letterOffset : 0;
    int64_t digitShift = digitOffset < 10 ? digitOffset : 0;

    std::string scrambled;
    int64_t previous = 0;
    int64_t sum = 0;
    // "03142" with letter offset 2 and digit offset 5: 1+5+0+0 gives 6, 4+5+1+1 gives 1, 2+5+2+4
    // gives 3. The sum is 10, so the letter is 3+2+10 = 15, and the result is "P613".
    for (std::size_t i = 2; i < digits.size(); ++i) {
        int64_t plain = digits[i] - '0';
        int64_t digit = wrap(plain + digitShift + static_cast<int64_t>((i - 2) % 10) + previous, 10);
        scrambled += static_cast<char>('0' + digit);
        previous = plain;
        sum = (sum + digit) % 26;
    }
    return static_cast<char>('A' + wrap(pair + letterShift + sum, 26)) + scrambled;
}

std::string DataEncryptor::fromHashDigit(const std::string& text, int32_t letterOffset,
                                         int32_t digitOffset) const {
    if (text.size() < 3 || text[0] < 'A' || text[0] > 'Z') return "";
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!isDecimalDigit(text[i])) return "";
    int64_t letterShift = letterOffset < 26 ? letterOffset : 0;
    int64_t digitShift = digitOffset < 10 ? digitOffset : 0;

    std::string plainDigits;
    int64_t previous = 0;
    int64_t sum = 0;
    // `previous` must be the recovered plain digit, as in toHashDigit, so the digits can only be
    // undone from left to right. "P613" gives 1, then 1-5-1-1 = -6, which is 4, then 3-5-2-4 = -8,
    // which is 2.
    for (std::size_t i = 1; i < text.size(); ++i) {
        int64_t digit = text[i] - '0';
        int64_t plain = wrap(digit - digitShift - static_cast<int64_t>((i - 1) % 10) - previous, 10);
        plainDigits += static_cast<char>('0' + plain);
        previous = plain;
        sum = (sum + digit) % 26;
    }
    // The sum runs over the scrambled digits, so it is the same on both sides: 15 - 2 - 10 = 3
    // gives back "03".
    int64_t pair = wrap(text[0] - 'A' - letterShift - sum, 26);
    return std::string{static_cast<char>('0' + pair / 10), static_cast<char>('0' + pair % 10)} + plainDigits;
}

Hashids::Hashids(std::string salt, std::size_t minLength, const std::string& alphabet)
    : salt_(std::move(salt)), minLength_(minLength) {
    constexpr double kSeparatorRatio = 3.5;
    constexpr double kGuardRatio = 12;

    std::string unique;
    for (char c : alphabet)
        if (unique.find(c) == std::string::npos) unique += c;
    // Returning here leaves the alphabet, separators and guards empty; encode and decode ask
    // valid() before they divide by those sizes.
    if (unique.size() < 16 || unique.find(' ') != std::string::npos) return;

    // Separators are the default ones the alphabet holds; they leave the alphabet.
    std::string letters;
    std::string separators;
    for (char c : std::string("cfhistuCFHISTU"))
        if (unique.find(c) != std::string::npos) separators += c;
    for (char c : unique)
        if (separators.find(c) == std::string::npos) letters += c;
    separators = shuffle(separators, salt_);

    // Keeps at least one separator for every 3.5 letters. The 36-character alphabet above has 7
    // separators and 29 letters, a ratio over 4, so 9 are wanted and the first two letters, "0"
    // and "1", move across.
    if (separators.empty() ||
        static_cast<double>(letters.size()) / static_cast<double>(separators.size()) > kSeparatorRatio) {
        auto wanted =
            static_cast<std::size_t>(std::ceil(static_cast<double>(letters.size()) / kSeparatorRatio));
        if (wanted == 1) wanted = 2;
        if (wanted > separators.size()) {
            std::size_t missing = wanted - separators.size();
            separators += letters.substr(0, missing);
            letters.erase(0, missing);
        } else {
            separators.resize(wanted);
        }
    }

    letters = shuffle(letters, salt_);
    // About one guard for every 12 letters: the 27 left in that example give 3 guards and 24
    // letters. Guards leave the set they come from, so the three sets share no character and
    // decode can split on them.
    auto guardCount = static_cast<std::size_t>(std::ceil(static_cast<double>(letters.size()) / kGuardRatio));
    if (letters.size() < 3) {
        guards_ = separators.substr(0, guardCount);
        separators.erase(0, guardCount);
    } else {
        guards_ = letters.substr(0, guardCount);
        letters.erase(0, guardCount);
    }
    alphabet_ = letters;
    separators_ = separators;
}

std::string Hashids::encode(const std::vector<uint64_t>& numbers) const {
    if (!valid() || numbers.empty()) return "";
    uint64_t numbersHash = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbersHash += numbers[i] % (i + 100);

    std::string alphabet = alphabet_;
    // This first character depends on all the numbers and seeds each shuffle below, so decode must
    // read it before anything else.
    const char lottery = alphabet[numbersHash % alphabet.size()];
    std::string id(1, lottery);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The shuffled alphabet carries over to the next number, so a number's spelling also
        // depends on its position.
        std::string buffer = lottery + salt_ + alphabet;
        alphabet = shuffle(alphabet, buffer.substr(0, alphabet.size()));
        std::string last = toAlphabet(numbers[i], alphabet);
        id += last;
        if (i + 1 < numbers.size()) {
            uint64_t reduced = numbers[i] % (static_cast<unsigned char>(last[0]) + i);
            id += separators_[reduced % separators_.size()];
        }
    }

    // The id has at least 2 characters here, so after the front guard goes in, id[2] exists and is
    // the first character after the lottery.
    if (id.size() < minLength_) {
        id.insert(id.begin(), guards_[(numbersHash + static_cast<unsigned char>(id[0])) % guards_.size()]);
        if (id.size() < minLength_)
            id += guards_[(numbersHash + static_cast<unsigned char>(id[2])) % guards_.size()];
    }
    std::size_t half = alphabet.size() / 2;
    while (id.size() < minLength_) {
        // shuffle takes the alphabet by value, so using it as its own salt still reads the old
        // order.
        alphabet = shuffle(alphabet, alphabet);
        id = alphabet.substr(half) + id + alphabet.substr(0, half);
        // Trims evenly so the id stays in the middle: 4 characters between two halves of 12 make
        // 28, and cutting to 8 from position 10 leaves 2 letters on each side.
        if (id.size() > minLength_) id = id.substr((id.size() - minLength_) / 2, minLength_);
    }
    return id;
}

std::vector<uint64_t> Hashids::decode(const std::string& text) const {
    if (!valid() || text.empty()) return {};
    std::vector<std::string> guarded = splitAt(text, guards_);
    // Two pieces mean a front guard only, three mean one on each side; in both cases the numbers
    // sit in the middle piece, and any padding falls outside it.
    std::string core = guarded.size() == 2 || guarded.size() == 3 ? guarded[1] : guarded[0];
    if (core.empty()) return {};

    const char lottery = core[0];
    std::string alphabet = alphabet_;
    std::vector<uint64_t> numbers;
    for (const std::string& piece : splitAt(core.substr(1), separators_)) {
        std::string buffer = lottery + salt_ + alphabet;
        alphabet = shuffle(alphabet, buffer.substr(0, alphabet.size()));
        uint64_t number = 0;
        if (!fromAlphabet(piece, alphabet, number)) return {};
        numbers.push_back(number);
    }
    // Many texts decode to numbers; only the one that encodes back to itself is an id.
    if (encode(numbers) != text) return {};
    return numbers;
}

std::string Hashids::encodeHex(const std::string& hex) const {
    if (hex.empty()) return "";
    // Also keeps stoull from throwing or stopping early at a character it cannot read.
    for (char c : hex)
        if (!isHexDigit(c)) return "";
    std::vector<uint64_t> numbers;
    // The leading "1" preserves leading zeros: "00ff" becomes 0x100ff, or 65791. With 12 digits a
    // chunk needs at most 49 bits, so it fits a uint64_t.
    for (std::size_t at = 0; at < hex.size(); at += 12)
        numbers.push_back(std::stoull("1" + hex.substr(at, 12), nullptr, 16));
    return encode(numbers);
}

std::string Hashids::decodeHex(const std::string& text) const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<uint64_t> numbers = decode(text);
    std::string hex;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string digits;
        for (uint64_t number = numbers[i]; number > 0; number /= 16)
            digits.insert(digits.begin(), kHex[number % 16]);
        // encodeHex makes every chunk "1" and 12 digits, the last "1" and 1 to 12: anything else is
        // an id of other numbers, not of hexadecimal text.
        bool last = i + 1 == numbers.size();
        if (digits.size() < 2 || digits.size() > 13 || digits[0] != '1' || (!last && digits.size() != 13))
            return "";
        hex += digits.substr(1);
    }
    return hex;
}
