/*
 * Hands a codec the next bytes of its picture, advancing the file position or the memory cursor
 * alike.
 */
#include "engine/image/ImageInput.h"

#include <algorithm>
#include <cstring>

namespace engine {

size_t ImageInput::read(uint8_t* to, size_t size) {
    if (file_) return std::fread(to, 1, size, file_);
    size_t count = std::min(size, left_);
    if (count > 0) std::memcpy(to, data_, count);
    data_ += count;
    left_ -= count;
    return count;
}

}  // namespace engine
