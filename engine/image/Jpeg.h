#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/ImageInput.h"

// JPEG through libjpeg-turbo, for Image.cpp. Each call that can fail returns false with `error`
// set to what libjpeg or the limits said.
namespace engine::jpeg {

// Whether the first bytes of a file start a JPEG stream.
bool matches(const uint8_t* head, size_t size);
// Reads markers up to the frame header, which holds the size; no scan is decoded.
bool readSize(ImageInput& input, int& width, int& height, std::string& error);
bool decode(ImageInput& input, Image& out, std::string& error);
// `quality` is 1..100.
bool encode(const Image& image, int quality, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine::jpeg
