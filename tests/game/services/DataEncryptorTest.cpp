/*
 * Checks the text encryption, hex ids and digit scrambler of DataEncryptor, together with the
 * XXTEA and Hashids code. Most tests send a value out and back through a pair of calls, such as
 * encrypt and decrypt or toHash and fromHash. Input that cannot be coded or decoded is answered
 * with an empty string, so the rejection tests compare with that. Published examples pin the two
 * standard algorithms, because a round trip alone would also pass with a wrong but reversible one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "game/services/DataEncryptor.h"

namespace {

const DataEncryptor& encryptor() {
    return *DataEncryptor::getInstance();
}

// Twelve bytes long, so tests using it also cover the zero padding up to sixteen.
constexpr const char* kKey = "Lomax+reed/Q";

// The text is padded to whole words of four bytes and one word is added for its length, then
// Base64 turns every three bytes, or part of three, into four characters. "abcde" takes 2 + 1
// words, which is 12 bytes and 16 characters; "abcdefghi" takes 3 + 1 words, 16 bytes and 24
// characters.
TEST(DataEncryptor, StoredFormHasOneCipherWordPerFourBytesPlusTheLength) {
    struct Case {
        std::string text;
        size_t base64Length;
    };
    const Case cases[] = {{"", 8},       {"a", 12},        {"abcd", 12},
                          {"abcde", 16}, {"abcdefgh", 16}, {"abcdefghi", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(encryptor().encrypt(c.text, kKey).size(), c.base64Length);
    }
    EXPECT_EQ(encryptor().encrypt("", kKey), "AAAAAA==") << "a one-word block is not enciphered";
}

TEST(DataEncryptor, TextsRoundTripUnderEachKey) {
    // The texts with inner zero bytes are built with an explicit length, since a plain literal
    // would end at the first zero. They come back whole only if the length is stored and not
    // guessed from a terminator.
    const std::vector<std::string> texts = {
        "a",
        "abcd",
        "abcde",
        "1234",
        "hello world",
        "日本語 🎮",
        std::string("nul\0inside", 10),
        std::string(1000, 'x'),
        std::string("\xff\xfe\x00\x01", 4),
    };
    const std::vector<std::string> keys = {kKey, "", "0123456789abcdef", "a key longer than sixteen bytes",
                                           std::string("\0\0\x01", 3)};
    for (const std::string& key : keys) {
        for (const std::string& text : texts) {
            SCOPED_TRACE("key '" + key + "', text of " + std::to_string(text.size()) + " bytes");
            std::string stored = encryptor().encrypt(text, key);
            // The stored form must consist of Base64 characters alone, whatever bytes went in.
            EXPECT_EQ(
                stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                std::string::npos);
            EXPECT_EQ(encryptor().decrypt(stored, key), text);
        }
    }
}

TEST(DataEncryptor, TheKeyIsZeroPaddedOrCutToSixteenBytes) {
    const std::string text = "value";
    EXPECT_EQ(encryptor().encrypt(text, "abc"), encryptor().encrypt(text, std::string("abc\0\0\0", 6)));
    // The nineteen-byte key loses its last three bytes. The check after it shows that the
    // sixteenth byte still counts.
    EXPECT_EQ(encryptor().encrypt(text, "0123456789abcdefXYZ"),
              encryptor().encrypt(text, "0123456789abcdef"));
    EXPECT_NE(encryptor().encrypt(text, "0123456789abcdeX"), encryptor().encrypt(text, "0123456789abcdef"));
}

// A failure and the stored form of an empty text both give an empty string, so the result alone
// does not tell a caller which it was.
TEST(DataEncryptor, DecryptRejectsWhatEncryptCouldNotHaveWritten) {
    const std::string hello = encryptor().encrypt("hello", kKey);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"the empty text's stored form", encryptor().encrypt("", kKey)},
        {"a plain number", "42"},
        {"a plain word of four letters", "true"},
        {"not Base64", "hello world!"},
        {"Base64 of four bytes", engine::base64Encode(std::string("abcd"))},
        {"cut by one word", hello.substr(0, 12)},
        {"another key's", encryptor().encrypt("hello", "Lomax+reed/R")},
        {"another key's, longer", encryptor().encrypt("a longer value text", "another")},
        {"a flipped bit", std::string("B") + hello.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encryptor().decrypt(c.text, kKey), "");
    }
}

TEST(DataEncryptor, DecryptReadsTheTextUpToItsFirstZeroByte) {
    std::string stored = encryptor().encrypt("hello", kKey);
    // The explicit length 5 keeps the leading zero byte in the added string; without it the
    // literal would count as empty and nothing would be appended.
    EXPECT_EQ(encryptor().decrypt(stored + std::string("\0junk", 5), kKey), "hello");
}

TEST(DataEncryptor, TheCipherIsThePublishedXxtea) {
    // The published vector for an all-zero key and two zero words.
    uint32_t words[2] = {0, 0};
    xxteaEncipher(words, 2, {0, 0, 0, 0});
    EXPECT_EQ(words[0], 0x053704abu);
    EXPECT_EQ(words[1], 0x575d8c80u);
    // Deciphering starts from the words just enciphered in place, so it has to bring back the two
    // zeros.
    xxteaDecipher(words, 2, {0, 0, 0, 0});
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);

    // XXTEA mixes each word with its neighbours and needs at least two, so a lone word passes
    // through unchanged in spite of the key.
    uint32_t single = 1234;
    xxteaEncipher(&single, 1, {1, 2, 3, 4});
    EXPECT_EQ(single, 1234u);
}

TEST(DataEncryptor, HashidsMatchesThePublishedExamples) {
    struct Case {
        std::string salt;
        size_t minLength;
        std::string alphabet;
        std::vector<uint64_t> numbers;
        std::string id;
    };
    const Case cases[] = {
        {"", 0, Hashids::kDefaultAlphabet, {1, 2, 3}, "o2fXhV"},
        {"this is my salt", 0, Hashids::kDefaultAlphabet, {1, 2, 3}, "laHquq"},
        {"this is my salt", 0, Hashids::kDefaultAlphabet, {12345}, "NkK9"},
        {"this is my salt", 0, Hashids::kDefaultAlphabet, {683, 94108, 123, 5}, "aBMswoO2UB3Sj"},
        {"this is my salt", 8, Hashids::kDefaultAlphabet, {1}, "gB0NV05e"},
        {"this is my salt", 0, "0123456789abcdef", {1234567}, "b332db5"},
    };
    // Every id is checked both ways. The case with minimum length 8 shows that the padding around
    // a short id is ignored again when it is decoded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Hashids hashids(c.salt, c.minLength, c.alphabet);
        EXPECT_EQ(hashids.encode(c.numbers), c.id);
        EXPECT_EQ(hashids.decode(c.id), c.numbers);
    }
    Hashids unsalted("", 0);
    EXPECT_EQ(unsalted.encodeHex("507f1f77bcf86cd799439011"), "y42LW46J9luq3Xq9XMly");
    EXPECT_EQ(unsalted.decodeHex("y42LW46J9luq3Xq9XMly"), "507f1f77bcf86cd799439011");
}

TEST(DataEncryptor, HexIdsRoundTripInTheGamesAlphabet) {
    const char* hexes[] = {
        "0",       "1", "00ff", "507f1f77bcf86cd799439011", "ffffffffffffffffffffffffffff", "0000000000000",
        "deadbeef"};
    for (const char* hex : hexes) {
        SCOPED_TRACE(hex);
        // The game's ids have at least eight characters, all digits or capitals. Leading zeros
        // must survive too: "00ff" may not come back as "ff", so the id has to carry the digits
        // and not just the value.
        std::string id = encryptor().toHash(hex, "salt");
        EXPECT_GE(id.size(), 8u);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << id;
        EXPECT_EQ(encryptor().fromHash(id, "salt"), hex);
    }
    // Capital hex digits are accepted but come back in lower case, so such a text does not return
    // exactly as it went in.
    EXPECT_EQ(encryptor().fromHash(encryptor().toHash("DEADBEEF", "salt"), "salt"), "deadbeef");
    EXPECT_NE(encryptor().toHash("deadbeef", "salt"), encryptor().toHash("deadbeef", "pepper"));
}

TEST(DataEncryptor, HexIdsRejectWhatTheyCannotCode) {
    // Only bare hex digits are taken: an empty text, a sign or a 0x prefix is refused like any
    // foreign letter.
    const char* notHex[] = {"", "xyz", "12g4", "-12", "0x12"};
    for (const char* text : notHex) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encryptor().toHash(text, "salt"), "");
    }
    const std::string id = encryptor().toHash("deadbeef", "salt");
    // "G5B88B88" is a valid id of a number without the chunk marker toHash puts in front.
    const std::string notIds[] = {"", "abcdefgh", "!!!!!!!!", id.substr(1), id + "0"};
    // The plain decoder accepts this id under the same salt, so the refusal on the next line comes
    // from the missing marker and not from a malformed id.
    EXPECT_EQ(Hashids("", 8, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").decode("G5B88B88").size(), 1u);
    EXPECT_EQ(encryptor().fromHash("G5B88B88", ""), "") << "toHash never makes it";
    for (const std::string& text : notIds) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encryptor().fromHash(text, "salt"), "");
    }
}

// The first two digits become one capital letter and the others stay digits, so the code is one
// character shorter: "2599" gives a letter and two digits. The same offsets must be passed to both
// calls, and negative ones invert as well.
TEST(DataEncryptor, TheDigitScramblerInvertsForFourOrMoreDigits) {
    struct Case {
        std::string digits;
        int32_t letterOffset;
        int32_t digitOffset;
    };
    const Case cases[] = {
        {"0000", 0, 0},
        {"2599", 25, 9},
        {"1234567890", 3, 4},
        {"0512", -3, -7},
        {"1900000000000000000001", 7, 1},
        {"2500", 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        std::string coded = encryptor().toHashDigit(c.digits, c.letterOffset, c.digitOffset);
        // Stops the test on a wrong length, because the next check reads the first character.
        ASSERT_EQ(coded.size(), c.digits.size() - 1);
        EXPECT_TRUE(coded[0] >= 'A' && coded[0] <= 'Z') << coded;
        EXPECT_EQ(coded.find_first_not_of("0123456789", 1), std::string::npos) << coded;
        EXPECT_EQ(encryptor().fromHashDigit(coded, c.letterOffset, c.digitOffset), c.digits);
    }
    EXPECT_EQ(encryptor().toHashDigit("123456", 26, 10), encryptor().toHashDigit("123456", 0, 0))
        << "offsets from 26 and 10 up count as 0";
    // Each offset has to change the code by itself, or it would be ignored unnoticed.
    EXPECT_NE(encryptor().toHashDigit("123456", 1, 0), encryptor().toHashDigit("123456", 0, 0));
    EXPECT_NE(encryptor().toHashDigit("123456", 0, 1), encryptor().toHashDigit("123456", 0, 0));
}

TEST(DataEncryptor, TheDigitScramblerRejectsShortOrForeignText) {
    // Fewer than four digits, a leading pair above 26, or a letter or space anywhere is refused.
    const char* badDigits[] = {"", "12", "2712", "9912", "1a34", " 123"};
    for (const char* digits : badDigits) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(encryptor().toHashDigit(digits, 0, 0), "");
    }
    // A code is a capital letter and at least two digits. The last case begins with the character
    // that follows Z in ASCII, just past the accepted range.
    const char* badCodes[] = {"", "A1", "a123", "A12b", "1234", "[123"};
    for (const char* code : badCodes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(encryptor().fromHashDigit(code, 0, 0), "");
    }
    // The leading pairs 26 and 00 fall on the same letter, so at most one of the two texts can be
    // recovered from the code.
    EXPECT_EQ(encryptor().toHashDigit("26123", 0, 0), encryptor().toHashDigit("00123", 0, 0))
        << "27 pairs share 26 letters";
}

}  // namespace
