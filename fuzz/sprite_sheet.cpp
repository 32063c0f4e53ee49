// The sprite-frame cache's property-list sheets, read from the search path as the game reads them,
// each frame then made into a sprite.
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/image/Image.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The texture every sheet names by default: a real picture, so the frames are made.
void writeSheetTexture() {
    engine::Image picture{64, 64, std::vector<uint8_t>(64 * 64 * 4, 0x80)};
    std::vector<uint8_t> png = engine::encodePng(picture);
    fuzz::writeFile(fuzz::resourceDir() + "sheet.png", fuzz::bytes(png.data(), png.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    static const bool textureWritten = (writeSheetTexture(), true);
    (void)textureWritten;
    fuzz::writeFile(fuzz::resourceDir() + "sheet.plist", fuzz::bytes(data, size));

    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist");
    for (const char* name : {"frame.png", "a", "rotated.png", "trimmed.png"}) {
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (sprite) sprite->getBoundingBox();
        }
    }
    cache->removeSpriteFrames();
    fuzz::forgetPictures();
    return 0;
}
