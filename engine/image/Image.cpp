#include "engine/image/Image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

// Only the two formats the game ships; anything else is reported as unsupported.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
// Encoded bytes always go through writeFileAtomically, never straight to a FILE.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

// stb takes sizes as int, and JPEG cannot describe more than 65535 pixels a side.
constexpr int kMaxSide = 65535;

bool isWritable(const Image& image, const char* what, const std::string& target) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) {
        log("image: cannot write %s %s: size %d x %d is out of range", what, target.c_str(), image.width,
            image.height);
        return false;
    }
    size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (expected > static_cast<size_t>(INT_MAX) || image.pixels.size() != expected) {
        log("image: cannot write %s %s: %zu pixel bytes for %d x %d RGBA", what, target.c_str(),
            image.pixels.size(), image.width, image.height);
        return false;
    }
    return true;
}

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

std::vector<uint8_t> encodePngUnchecked(const Image& image) {
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        bytes.clear();
    }
    return bytes;
}

std::vector<uint8_t> encodeJpegUnchecked(const Image& image, int quality) {
    std::vector<uint8_t> bytes;
    if (!stbi_write_jpg_to_func(appendBytes, &bytes, image.width, image.height, 4, image.pixels.data(),
                                std::clamp(quality, 1, 100))) {
        bytes.clear();
    }
    return bytes;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The temporary sits beside the target so the rename stays on one file system; the pid and a
// counter keep concurrent writers of the same target from sharing one.
bool writeFileAtomically(const std::string& fullPath, const std::vector<uint8_t>& bytes) {
    static std::atomic<unsigned> counter{0};
    std::string temp = fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("image: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        log("image: cannot write %s: %s", fullPath.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        log("image: cannot rename %s to %s: %s", temp.c_str(), fullPath.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool takePixels(stbi_uc* pixels, int width, int height, Image& out) {
    if (!pixels) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool readImageSize(const std::string& fullPath, int& width, int& height) {
    width = 0;
    height = 0;
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        log("image: cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    int channels = 0;
    bool ok = stbi_info_from_file(file, &width, &height, &channels) != 0;
    std::fclose(file);
    if (!ok) {
        width = 0;
        height = 0;
        log("image: %s is not a readable PNG or JPEG: %s", fullPath.c_str(), stbi_failure_reason());
    }
    return ok;
}

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        log("image: nothing to decode (%zu bytes)", size);
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!takePixels(pixels, width, height, out)) {
        log("image: %zu bytes are not a readable PNG or JPEG: %s", size, stbi_failure_reason());
        return false;
    }
    return true;
}

bool loadImageFile(const std::string& fullPath, Image& out) {
    out = Image{};
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        log("image: cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_file(file, &width, &height, &channels, 4);
    std::fclose(file);
    if (!takePixels(pixels, width, height, out)) {
        log("image: %s is not a readable PNG or JPEG: %s", fullPath.c_str(), stbi_failure_reason());
        return false;
    }
    return true;
}

std::vector<uint8_t> encodePng(const Image& image) {
    if (!isWritable(image, "PNG", "in memory")) return {};
    std::vector<uint8_t> bytes = encodePngUnchecked(image);
    if (bytes.empty()) log("image: PNG encoding of %d x %d failed", image.width, image.height);
    return bytes;
}

std::vector<uint8_t> encodeJpeg(const Image& image, int quality) {
    if (!isWritable(image, "JPEG", "in memory")) return {};
    std::vector<uint8_t> bytes = encodeJpegUnchecked(image, quality);
    if (bytes.empty()) log("image: JPEG encoding of %d x %d failed", image.width, image.height);
    return bytes;
}

bool writePng(const std::string& fullPath, const Image& image) {
    if (!isWritable(image, "PNG", fullPath)) return false;
    std::vector<uint8_t> bytes = encodePngUnchecked(image);
    if (bytes.empty()) {
        log("image: PNG encoding of %s failed", fullPath.c_str());
        return false;
    }
    return writeFileAtomically(fullPath, bytes);
}

bool writeJpeg(const std::string& fullPath, const Image& image, int quality) {
    if (!isWritable(image, "JPEG", fullPath)) return false;
    std::vector<uint8_t> bytes = encodeJpegUnchecked(image, quality);
    if (bytes.empty()) {
        log("image: JPEG encoding of %s failed", fullPath.c_str());
        return false;
    }
    return writeFileAtomically(fullPath, bytes);
}

}  // namespace engine
