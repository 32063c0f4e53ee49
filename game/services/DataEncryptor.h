#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes a value text unreadable in the store and back: XXTEA (Corrected Block TEA) over the text's
// bytes plus a trailing length word, written as Base64. Also two reversible number codings: Hashids
// over hexadecimal text, and a digit scrambler of the game's own.
class DataEncryptor {
public:
    static DataEncryptor* getInstance();

    // The key's bytes, zero-padded (or cut) to 16, form the cipher key. An empty text is stored as the
    // Base64 text of its single length word, which is not enciphered.
    std::string encrypt(const std::string& text, const std::string& key) const;
    // The empty text for anything encrypt could not have written under this key.
    std::string decrypt(const std::string& text, const std::string& key) const;

    // Hashids with a minimum length of 8 and the alphabet 0-9A-Z; "" for text that is not
    // hexadecimal. fromHash gives the digits back in lower case, "" for a text toHash cannot make.
    std::string toHash(const std::string& hex, const std::string& salt) const;
    std::string fromHash(const std::string& text, const std::string& salt) const;

    // At least 3 decimal digits whose first two form 0..26 become one upper-case letter and the
    // remaining digits scrambled; "" otherwise. The offsets count only below 26 (letters) and 10
    // (digits). A first pair of 26 shares its letters with 00, and fromHashDigit takes at least 3
    // characters, so the two invert each other for 4 or more digits starting 00..25.
    std::string toHashDigit(const std::string& digits, int32_t letterOffset, int32_t digitOffset) const;
    std::string fromHashDigit(const std::string& text, int32_t letterOffset, int32_t digitOffset) const;
};

// The published XXTEA block cipher in place on `count` words; fewer than two words stay as they are.
using XxteaKey = std::array<uint32_t, 4>;
void xxteaEncipher(uint32_t* words, std::size_t count, const XxteaKey& key);
void xxteaDecipher(uint32_t* words, std::size_t count, const XxteaKey& key);

// The published Hashids algorithm (as its reference implementation has it), for any alphabet of at
// least 16 distinct characters without blanks.
class Hashids {
public:
    static constexpr const char* kDefaultAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

    Hashids(std::string salt, std::size_t minLength, const std::string& alphabet = kDefaultAlphabet);

    // False when the alphabet is unusable; encode then gives "" and decode nothing.
    bool valid() const { return !alphabet_.empty(); }

    std::string encode(const std::vector<uint64_t>& numbers) const;
    // Empty for a text that encode would not produce.
    std::vector<uint64_t> decode(const std::string& text) const;
    // Hexadecimal digits in chunks of 12, each read with a leading 1 so that leading zeros survive.
    std::string encodeHex(const std::string& hex) const;
    std::string decodeHex(const std::string& text) const;

private:
    std::string salt_;
    std::size_t minLength_;
    std::string alphabet_;
    std::string separators_;
    std::string guards_;
};
