#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/ImageInput.h"

// PNG through libpng, for Image.cpp. Each call that can fail returns false with `error` set to
// what libpng or the limits said.
namespace engine::png {

// Whether the first bytes of a file carry the PNG signature.
bool matches(const uint8_t* head, size_t size);
// Reads the signature and the header chunk, nothing further.
bool readSize(ImageInput& input, int& width, int& height, std::string& error);
bool decode(ImageInput& input, Image& out, std::string& error);
bool encode(const Image& image, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine::png
