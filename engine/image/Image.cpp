/*
 * Measures, decodes and writes PNG and JPEG pictures, choosing the codec for a read from the
 * leading bytes and not from the file name. File reads pass through withPictureFile and memory
 * reads through decodeImage; both wrap their bytes in an ImageInput and hand it to the chosen
 * codec. Writes check the image, encode it completely in memory, and only then touch the disk. The
 * counter that names temporary files is the one piece of state that lasts between calls.
 */
#include "engine/image/Image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/image/ImageInput.h"
#include "engine/image/Jpeg.h"
#include "engine/image/Png.h"

namespace engine {
namespace {

// Enough of the start of a file to tell the two formats apart.
constexpr size_t kSignatureBytes = 8;
// Preset as the error before a codec runs, so it is what gets logged when no signature matched; a
// codec that fails replaces it.
constexpr const char* kUnknownFormat = "it starts like neither";

struct Codec {
    bool (*readSize)(ImageInput&, int&, int&, std::string&);
    bool (*decode)(ImageInput&, Image&, std::string&);
};

constexpr Codec kPng{png::readSize, png::decode};
constexpr Codec kJpeg{jpeg::readSize, jpeg::decode};

// Null when neither signature fits. `size` is the count really available: with 5 bytes the PNG
// test, which needs 8, fails, while the JPEG test, which needs 3, can still match.
const Codec* codecFor(const uint8_t* head, size_t size) {
    if (png::matches(head, size)) return &kPng;
    if (jpeg::matches(head, size)) return &kJpeg;
    return nullptr;
}

// Runs `use` with the file's codec and the file rewound to its start; one log line when the file
// cannot be opened or `use` fails.
template <typename Use>
bool withPictureFile(const std::string& fullPath, Use use) {
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        log("image: cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    uint8_t head[kSignatureBytes];
    const Codec* codec = codecFor(head, std::fread(head, 1, sizeof head, file));
    // The codecs parse the signature themselves, so the bytes consumed for detection must be given
    // back.
    std::rewind(file);
    ImageInput input(file);
    std::string error = kUnknownFormat;
    bool ok = codec && use(*codec, input, error);
    std::fclose(file);
    if (!ok) log("image: %s is not a readable PNG or JPEG: %s", fullPath.c_str(), error.c_str());
    return ok;
}

// The encoders index rows by width and height without checking again, so this exact match keeps
// them inside `pixels`: 100 x 50 needs 20000 bytes. The range test comes first, before a negative
// side could turn into a huge unsigned product.
bool isWritable(const Image& image, const char* what, const std::string& target) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide) {
        log("image: cannot write %s %s: size %d x %d is out of range", what, target.c_str(), image.width,
            image.height);
        return false;
    }
    size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.pixels.size() != expected) {
        log("image: cannot write %s %s: %zu pixel bytes for %d x %d RGBA", what, target.c_str(),
            image.pixels.size(), image.width, image.height);
        return false;
    }
    return true;
}

// `encode` fills the bytes or says why not; empty bytes and one log line on any failure.
template <typename Encode>
std::vector<uint8_t> encodeChecked(const Image& image, const char* what, const std::string& target,
                                   Encode encode) {
    if (!isWritable(image, what, target)) return {};
    std::vector<uint8_t> bytes;
    std::string error;
    if (!encode(bytes, error)) {
        log("image: cannot write %s %s: %s", what, target.c_str(), error.c_str());
        bytes.clear();
    }
    return bytes;
}

std::vector<uint8_t> encodePngTo(const Image& image, const std::string& target) {
    return encodeChecked(image, "PNG", target, [&](std::vector<uint8_t>& bytes, std::string& error) {
        return png::encode(image, bytes, error);
    });
}

std::vector<uint8_t> encodeJpegTo(const Image& image, int quality, const std::string& target) {
    return encodeChecked(image, "JPEG", target, [&](std::vector<uint8_t>& bytes, std::string& error) {
        // Out-of-range qualities are pulled in rather than refused: 0 encodes as 1 and 250 as 100.
        return jpeg::encode(image, std::clamp(quality, 1, 100), bytes, error);
    });
}

// write may take only part of the bytes, so the loop resumes at `done`; a call interrupted by a
// signal is retried, and any other error or a zero count gives up.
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
    // Synced before the rename, so the target's name is not moved onto data that has yet to reach
    // the disk.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno. A close error counts only when the
    // write went well, so the first failure is the one logged.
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
    // Until this succeeds the old target is untouched.
    if (std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        log("image: cannot rename %s to %s: %s", temp.c_str(), fullPath.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool readImageSize(const std::string& fullPath, int& width, int& height) {
    // Both codecs set the size only on success, so a failed read leaves 0 x 0.
    width = 0;
    height = 0;
    return withPictureFile(fullPath, [&](const Codec& codec, ImageInput& input, std::string& error) {
        return codec.readSize(input, width, height, error);
    });
}

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    if (!data || size == 0) {
        log("image: nothing to decode (%zu bytes)", size);
        return false;
    }
    const Codec* codec = codecFor(data, size);
    ImageInput input(data, size);
    std::string error = kUnknownFormat;
    if (codec && codec->decode(input, out, error)) return true;
    // A codec can fail after it has sized or partly filled `pixels`; that remainder is dropped.
    out = Image{};
    log("image: %zu bytes are not a readable PNG or JPEG: %s", size, error.c_str());
    return false;
}

bool loadImageFile(const std::string& fullPath, Image& out) {
    out = Image{};
    bool ok = withPictureFile(fullPath, [&](const Codec& codec, ImageInput& input, std::string& error) {
        return codec.decode(input, out, error);
    });
    if (!ok) out = Image{};
    return ok;
}

std::vector<uint8_t> encodePng(const Image& image) {
    return encodePngTo(image, "in memory");
}

std::vector<uint8_t> encodeJpeg(const Image& image, int quality) {
    return encodeJpegTo(image, quality, "in memory");
}

bool writePng(const std::string& fullPath, const Image& image) {
    std::vector<uint8_t> bytes = encodePngTo(image, fullPath);
    // Empty bytes mean the failure is already logged, and no file is created.
    return !bytes.empty() && writeFileAtomically(fullPath, bytes);
}

bool writeJpeg(const std::string& fullPath, const Image& image, int quality) {
    std::vector<uint8_t> bytes = encodeJpegTo(image, quality, fullPath);
    return !bytes.empty() && writeFileAtomically(fullPath, bytes);
}

}  // namespace engine
