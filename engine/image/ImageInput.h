#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace engine {

// The bytes of one picture, from memory or from an open file, read front to back by a codec.
class ImageInput {
public:
    ImageInput(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    explicit ImageInput(std::FILE* file) : file_(file) {}

    // Up to `size` bytes into `to`; fewer only at the end of the input (or on a read error).
    size_t read(uint8_t* to, size_t size);

private:
    std::FILE* file_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t left_ = 0;
};

}  // namespace engine
