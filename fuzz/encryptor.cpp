// The value cipher and the id decoders. Each decoder refuses what its encoder could not have
// written, so whatever one accepts must encode back to the very text it read (the cipher reads a
// stored text up to its first zero byte, as the store's C strings end there).
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/services/DataEncryptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeRandomLengthString(24);
    const int32_t letterOffset = input.ConsumeIntegral<int32_t>();
    const int32_t digitOffset = input.ConsumeIntegral<int32_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    const DataEncryptor& encryptor = *DataEncryptor::getInstance();

    const std::string plain = encryptor.decrypt(text, key);
    if (!plain.empty())
        fuzz::require(encryptor.encrypt(plain, key) == text.substr(0, text.find('\0')),
                      "decrypt accepts a foreign text");

    const std::string hex = encryptor.fromHash(text, key);
    if (!hex.empty()) fuzz::require(encryptor.toHash(hex, key) == text, "fromHash accepts a foreign text");

    const std::string digits = encryptor.fromHashDigit(text, letterOffset, digitOffset);
    encryptor.toHashDigit(digits, letterOffset, digitOffset);

    Hashids hashids(key, 8);
    const std::vector<uint64_t> numbers = hashids.decode(text);
    if (!numbers.empty()) fuzz::require(hashids.encode(numbers) == text, "Hashids decodes a foreign text");
    return 0;
}
