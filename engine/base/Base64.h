#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard alphabet, "=" padding, no line breaks.
std::string base64Encode(const uint8_t* data, size_t length);
inline std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Strict decode: the length must be a multiple of four, only the alphabet and trailing padding
// may appear, and the bits past the last byte are zero, so only the encoder's own text of a byte
// string decodes. Invalid input gives false and an empty result.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
