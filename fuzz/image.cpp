// The image loader: the header read a sprite learns its size from (on a file) and the full PNG or
// JPEG decode (in memory, as a downloaded picture is).
#include "engine/image/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    const std::string path = fuzz::resourceDir() + "picture";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    int width = 0;
    int height = 0;
    const bool sized = engine::readImageSize(path, width, height);
    fuzz::require(!sized || (width > 0 && height > 0 && width <= engine::kMaxImageSide &&
                             height <= engine::kMaxImageSide),
                  "a size read from the header has a side of 0 or past the limit");

    engine::Image image;
    if (engine::decodeImage(data, size, image)) {
        fuzz::require(sized && width == image.width && height == image.height,
                      "the header read and the decode disagree on the size");
        fuzz::require(image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4,
                      "the decoded pixels do not fill the picture");
    } else {
        fuzz::require(image.pixels.empty() && image.width == 0 && image.height == 0,
                      "a refused picture leaves pixels behind");
    }
    return 0;
}
