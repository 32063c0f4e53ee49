#include "engine/image/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

// libpng reports errors by longjmp, so each call below keeps every object with a destructor
// outside the stretch that libpng may jump across: they are made before setjmp and live on after.
namespace engine::png {
namespace {

// Far more than any colour profile or text a picture of ours carries: a picture with a larger
// chunk is refused, and libpng inflates no compressed text or profile past it.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{4} << 20;
// The signature and the header chunk (length, type, 13 bytes of fields, CRC).
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

struct Failure {
    char message[256] = "";
    char warning[192] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    if (failure->warning[0] != '\0') {
        std::snprintf(failure->message, sizeof failure->message, "%s (%s)", message, failure->warning);
    } else {
        std::snprintf(failure->message, sizeof failure->message, "%s", message);
    }
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks, which libpng skips; the last one explains a following error
// (a header over the size limit warns first, then fails as invalid).
void onWarning(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->warning, sizeof failure->warning, "%s", message);
}

void readInput(png_structp png, png_bytep data, size_t length) {
    auto* input = static_cast<ImageInput*>(png_get_io_ptr(png));
    if (input->read(data, length) != length) png_error(png, "the file ends early");
    // Image data streams through the inflater, but any other chunk is read whole: its declared
    // length is held to the limit here, before libpng allocates for it.
    if ((png_get_io_state(png) & PNG_IO_MASK_LOC) != PNG_IO_CHUNK_HDR || length != 8) return;
    const png_uint_32 declared = png_get_uint_32(data);
    if (declared <= kMaxChunkBytes || std::memcmp(data + 4, "IDAT", 4) == 0) return;
    char message[96];
    std::snprintf(message, sizeof message, "a %.4s chunk declares %u bytes, more than the %zu allowed",
                  reinterpret_cast<const char*>(data + 4), declared, static_cast<size_t>(kMaxChunkBytes));
    png_error(png, message);
}

void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// A reader with the limits set, destroyed with its info however the read ends.
struct Reader {
    explicit Reader(Failure& failure)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning)),
          info(png ? png_create_info_struct(png) : nullptr) {
        if (!png) return;
        png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    png_structp png;
    png_infop info;
};

struct Writer {
    explicit Writer(Failure& failure)
        : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning)),
          info(png ? png_create_info_struct(png) : nullptr) {}
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    png_structp png;
    png_infop info;
};

}  // namespace

bool matches(const uint8_t* head, size_t size) {
    return size >= 8 && png_sig_cmp(head, 0, 8) == 0;
}

bool readSize(ImageInput& input, int& width, int& height, std::string& error) {
    Failure failure;
    Reader reader(failure);
    if (!reader.info) {
        error = "out of memory";
        return false;
    }
    uint8_t header[kHeaderBytes];
    if (setjmp(png_jmpbuf(reader.png))) {
        error = failure.message;
        return false;
    }
    // The progressive reader takes what it is given and waits for more, so it stops after the
    // header chunk instead of failing for want of the rest.
    png_set_progressive_read_fn(reader.png, nullptr, nullptr, nullptr, nullptr);
    png_process_data(reader.png, reader.info, header, input.read(header, sizeof header));
    if (png_get_image_width(reader.png, reader.info) == 0) {
        error = "the file ends within its header";
        return false;
    }
    width = static_cast<int>(png_get_image_width(reader.png, reader.info));
    height = static_cast<int>(png_get_image_height(reader.png, reader.info));
    return true;
}

bool decode(ImageInput& input, Image& out, std::string& error) {
    Failure failure;
    Reader reader(failure);
    if (!reader.info) {
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader.png))) {
        error = failure.message;
        return false;
    }
    png_set_read_fn(reader.png, &input, readInput);
    png_read_info(reader.png, reader.info);
    // Palettes, low bit depths and transparency keys become RGBA; 16-bit samples keep their high byte.
    png_set_expand(reader.png);
    png_set_strip_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_add_alpha(reader.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);

    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(reader.png, reader.info) != rowBytes) {
        error = "rows do not expand to RGBA";
        return false;
    }
    out.pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &out.pixels[y * rowBytes];
    png_read_image(reader.png, rows.data());
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

bool encode(const Image& image, std::vector<uint8_t>& bytes, std::string& error) {
    Failure failure;
    Writer writer(failure);
    if (!writer.info) {
        error = "out of memory";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(&image.pixels[y * rowBytes]);
    if (setjmp(png_jmpbuf(writer.png))) {
        bytes.clear();
        error = failure.message;
        return false;
    }
    png_set_write_fn(writer.png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    png_write_image(writer.png, rows.data());
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace engine::png
