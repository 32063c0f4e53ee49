#include "engine/image/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports errors by longjmp, so each call below keeps every object with a destructor
// outside the stretch that libjpeg may jump across: they are made before setjmp and live on after.
namespace engine::jpeg {
namespace {

constexpr size_t kBufferBytes = 16384;
// Above this quality colour keeps full resolution instead of one sample per 2x2 pixels: asking
// for that much means asking for sharp colour edges.
constexpr int kFullChromaQuality = 90;

// libjpeg hands its callbacks the public manager structs; each is the first member of ours, which
// are standard-layout so the pointer converts back.
struct Failure {
    Failure() {
        jpeg_std_error(&manager);
        manager.error_exit = onError;
        manager.emit_message = onMessage;
        manager.output_message = [](j_common_ptr) {};
    }

    [[noreturn]] static void fail(j_common_ptr info) {
        auto* failure = reinterpret_cast<Failure*>(info->err);
        (*info->err->format_message)(info, failure->message);
        std::longjmp(failure->jump, 1);
    }
    static void onError(j_common_ptr info) { fail(info); }
    // Warnings are about damaged data, which libjpeg would paper over with grey: refused instead.
    static void onMessage(j_common_ptr info, int level) {
        if (level < 0) fail(info);
    }

    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void failWith(j_common_ptr info, int code) {
    info->err->msg_code = code;
    info->err->msg_parm.i[0] = 0;
    Failure::fail(info);
}

struct Source {
    Source(ImageInput& input, bool suspendAtEnd) : input(&input), suspendAtEnd(suspendAtEnd) {
        manager.next_input_byte = nullptr;
        manager.bytes_in_buffer = 0;
        manager.init_source = [](j_decompress_ptr) {};
        manager.fill_input_buffer = fill;
        manager.skip_input_data = skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = [](j_decompress_ptr) {};
    }

    // At the end of the input a header read suspends, which libjpeg reports as such rather than
    // as an error, so a file cut after its frame header still gives its size.
    static boolean fill(j_decompress_ptr info) {
        auto* source = reinterpret_cast<Source*>(info->src);
        size_t count = source->input->read(source->buffer, sizeof source->buffer);
        if (count == 0) {
            if (source->suspendAtEnd) return FALSE;
            failWith(reinterpret_cast<j_common_ptr>(info), JERR_INPUT_EOF);
        }
        source->manager.next_input_byte = source->buffer;
        source->manager.bytes_in_buffer = count;
        return TRUE;
    }

    static void skip(j_decompress_ptr info, long count) {
        jpeg_source_mgr* manager = info->src;
        while (count > 0) {
            if (manager->bytes_in_buffer == 0 && !fill(info)) return;  // suspended: the next read says so
            size_t step = std::min(static_cast<size_t>(count), manager->bytes_in_buffer);
            manager->next_input_byte += step;
            manager->bytes_in_buffer -= step;
            count -= static_cast<long>(step);
        }
    }

    jpeg_source_mgr manager;
    ImageInput* input;
    bool suspendAtEnd;
    JOCTET buffer[kBufferBytes];
};

struct Destination {
    explicit Destination(std::vector<uint8_t>& bytes) : bytes(&bytes) {
        manager.init_destination = [](j_compress_ptr info) { restart(info); };
        manager.empty_output_buffer = [](j_compress_ptr info) -> boolean {
            store(info, kBufferBytes);
            restart(info);
            return TRUE;
        };
        manager.term_destination = [](j_compress_ptr info) {
            store(info, kBufferBytes - info->dest->free_in_buffer);
        };
    }

    static void restart(j_compress_ptr info) {
        auto* destination = reinterpret_cast<Destination*>(info->dest);
        destination->manager.next_output_byte = destination->buffer;
        destination->manager.free_in_buffer = sizeof destination->buffer;
    }

    static void store(j_compress_ptr info, size_t count) {
        auto* destination = reinterpret_cast<Destination*>(info->dest);
        bool stored = true;
        try {
            destination->bytes->insert(destination->bytes->end(), destination->buffer,
                                       destination->buffer + count);
        } catch (const std::bad_alloc&) {
            stored = false;
        }
        if (!stored) failWith(reinterpret_cast<j_common_ptr>(info), JERR_OUT_OF_MEMORY);
    }

    jpeg_destination_mgr manager;
    std::vector<uint8_t>* bytes;
    JOCTET buffer[kBufferBytes];
};

// A decompressor over `input`, destroyed however the read ends. start() may fail, so it is called
// once setjmp is in place; destroying a never-started struct is a no-op since it starts zeroed.
struct Reader {
    Reader(ImageInput& input, bool suspendAtEnd) : source(input, suspendAtEnd) {
        info.err = &failure.manager;
    }
    ~Reader() { jpeg_destroy_decompress(&info); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void start() {
        jpeg_create_decompress(&info);
        info.src = &source.manager;
    }

    Failure failure;
    Source source;
    jpeg_decompress_struct info{};
};

struct Writer {
    explicit Writer(std::vector<uint8_t>& bytes) : destination(bytes) { info.err = &failure.manager; }
    ~Writer() { jpeg_destroy_compress(&info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void start() {
        jpeg_create_compress(&info);
        info.dest = &destination.manager;
    }

    Failure failure;
    Destination destination;
    jpeg_compress_struct info{};
};

bool withinLimits(const jpeg_decompress_struct& info, std::string& error) {
    if (info.image_width <= kMaxImageSide && info.image_height <= kMaxImageSide) return true;
    error = std::to_string(info.image_width) + " x " + std::to_string(info.image_height) + " is more than " +
            std::to_string(kMaxImageSide) + " a side";
    return false;
}

// Adobe's CMYK, the kind in use, stores ink inverted (255 is none), so each channel scaled by the
// inverted black is the colour.
void inkToRgb(uint8_t* row, size_t width) {
    for (uint8_t* pixel = row; pixel < row + width * 4; pixel += 4) {
        const int black = pixel[3];
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<uint8_t>((pixel[c] * black + 127) / 255);
        pixel[3] = 255;
    }
}

}  // namespace

bool matches(const uint8_t* head, size_t size) {
    return size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

bool readSize(ImageInput& input, int& width, int& height, std::string& error) {
    Reader reader(input, true);
    if (setjmp(reader.failure.jump)) {
        error = reader.failure.message;
        return false;
    }
    reader.start();
    // Suspended means the file ended first; the frame header may still have come before that. A
    // file cut within it may have given one side and not the other.
    if (jpeg_read_header(&reader.info, TRUE) == JPEG_SUSPENDED &&
        (reader.info.image_width == 0 || reader.info.image_height == 0)) {
        error = "the file ends before its frame header gives the size";
        return false;
    }
    if (!withinLimits(reader.info, error)) return false;
    width = static_cast<int>(reader.info.image_width);
    height = static_cast<int>(reader.info.image_height);
    return true;
}

bool decode(ImageInput& input, Image& out, std::string& error) {
    Reader reader(input, false);
    if (setjmp(reader.failure.jump)) {
        error = reader.failure.message;
        return false;
    }
    reader.start();
    jpeg_decompress_struct& info = reader.info;
    jpeg_read_header(&info, TRUE);
    if (!withinLimits(info, error)) return false;
    const bool inked = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inked ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
    out.pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
        if (inked) inkToRgb(row, info.output_width);
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    return true;
}

bool encode(const Image& image, int quality, std::vector<uint8_t>& bytes, std::string& error) {
    Writer writer(bytes);
    if (setjmp(writer.failure.jump)) {
        bytes.clear();
        error = writer.failure.message;
        return false;
    }
    writer.start();
    jpeg_compress_struct& info = writer.info;
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (quality > kFullChromaQuality) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&image.pixels[info.next_scanline * rowBytes]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace engine::jpeg
