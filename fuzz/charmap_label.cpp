// The char-map label's configuration: a picture whose header gives any size, cells of any size, any
// first character, and any text laid out over it.
#include <zlib.h>

#include <string>

#include "engine/text/Label.h"
#include "fuzz/FuzzSupport.h"

namespace {

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// A PNG signature and header chunk, which is all the label reads of its picture; no pixels follow.
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    putBigEndian(chunk, width);
    putBigEndian(chunk, height);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string file = "\x89PNG\r\n\x1a\n";
    putBigEndian(file, 13);
    file += chunk;
    putBigEndian(file, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                                   static_cast<uInt>(chunk.size()))));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    FuzzedDataProvider input(data, size);
    const uint32_t width = input.ConsumeIntegral<uint32_t>();
    const uint32_t height = input.ConsumeIntegral<uint32_t>();
    const int itemWidth = input.ConsumeIntegral<int>();
    const int itemHeight = input.ConsumeIntegral<int>();
    const int start = input.ConsumeIntegral<int>();
    fuzz::writeFile(fuzz::resourceDir() + "charmap.png", pngHeader(width, height));

    engine::Label* label = engine::Label::createWithCharMap("charmap.png", itemWidth, itemHeight, start);
    label->setString(input.ConsumeRemainingBytesAsString());
    label->getContentSize();
    label->getLetter(0);
    fuzz::forgetPictures();
    return 0;
}
