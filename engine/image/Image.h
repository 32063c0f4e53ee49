#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8888 with straight alpha, rows top to bottom: the layout every loader and writer here uses.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Larger pictures are refused both ways: no asset comes near it, and it bounds what a hostile
// header can make a decoder allocate (256 MB of RGBA).
constexpr int kMaxImageSide = 8192;

// Every failure below logs one line saying why.

// Reads only the header, so sprites learn their size without decoding the pixels.
bool readImageSize(const std::string& fullPath, int& width, int& height);

// PNG and JPEG of any channel count, expanded to RGBA. Damaged files are refused rather than
// patched up. On failure `out` is left empty.
bool decodeImage(const uint8_t* data, size_t size, Image& out);
bool loadImageFile(const std::string& fullPath, Image& out);

// Writes land in a temporary file renamed over the target, so a reader never sees half a file.
bool writePng(const std::string& fullPath, const Image& image);
// JPEG has no alpha channel: it is dropped. Quality is clamped to 1..100.
bool writeJpeg(const std::string& fullPath, const Image& image, int quality);
// The same encodings in memory; empty on failure.
std::vector<uint8_t> encodePng(const Image& image);
std::vector<uint8_t> encodeJpeg(const Image& image, int quality);

}  // namespace engine
