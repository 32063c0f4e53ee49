/*
 * Lets nodes draw into a texture by pointing the director's renderer at it and back again.
 * initWithSize() makes the blank texture and the flipped child sprite that shows it; begin() and
 * beginWithClear() both go through start(), which opens the target, and end() closes it. The
 * renderer pointer doubles as the mark that drawing is open, so calls out of order log a line and
 * change nothing.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

namespace engine {
namespace {
constexpr int kMaxSide = 8192;

// Clamped before scaling, so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float component) {
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255));
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createWithInit<RenderTexture>(&RenderTexture::initWithSize, width, height);
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("render texture: invalid size %d x %d (sides are 1..%d)", width, height, kMaxSide);
        return false;
    }
    Image image{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    texture_ = Texture2D::createWithImage(std::move(image));
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlippedY(true);
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    start(nullptr);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    Color4B color{toByte(r), toByte(g), toByte(b), toByte(a)};
    start(&color);
}

void RenderTexture::start(const Color4B* clear) {
    if (renderer_) {
        log("render texture: begin while already begun; the second begin is ignored");
        return;
    }
    renderer_ = Director::getInstance()->getRenderer();
    renderer_->beginTarget(*texture_, clear);
}

void RenderTexture::end() {
    if (!renderer_) {
        log("render texture: end without begin");
        return;
    }
    renderer_->endTarget();
    renderer_ = nullptr;
}

void RenderTexture::drawNode(Node* node) {
    if (!renderer_) {
        log("render texture: nodes draw into it only between begin and end");
        return;
    }
    if (node) node->visit(*renderer_, AffineTransform::IDENTITY);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Inside an open begin, the begin below would be ignored and the end() would close the
    // caller's target.
    if (renderer_) {
        log("render texture: clear between begin and end is ignored");
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

}  // namespace engine
