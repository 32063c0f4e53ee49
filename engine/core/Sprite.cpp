/*
 * Turns a rectangle of a texture, or a plain colour, into one quad per draw. The init functions
 * and most setters end in the three-argument setTextureRect, which fixes the content size and
 * where the trimmed picture sits inside it. The rect is held upright even when the sheet stores it
 * turned; only updateUV and the conversions to and from SpriteFrame deal with the turn. Texture
 * coordinates are cached: changes to the rect or the flips just mark them stale, and draw
 * recomputes them when the sprite is next seen.
 */
#include "engine/core/Sprite.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = create();
    sprite->initWithFile(filename);
    return sprite;
}

// On a missing file the sprite is still returned, but with no texture rect, so draw skips it.
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = create();
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename)) {
        sprite->initWithTexture(texture, rect, false);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = create();
    if (texture) sprite->initWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()}, false);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = create();
    if (texture) sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = create();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

// An unknown name is logged and still yields a sprite, an empty one, because initWithSpriteFrame
// ignores null.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) log("sprite frame not found: %s", name.c_str());
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()}, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    // A failed load leaves a null texture with a zero rect, so nothing is drawn, and a later
    // setTexture with a real texture shows all of it.
    texture_ = texture;
    frameOffset_ = Vec2::ZERO;
    setTextureRect(texture ? Rect{Vec2::ZERO, texture->getContentSize()} : Rect::ZERO);
}

void Sprite::setTexture(Texture2D* texture) {
    // Must be read before texture_ is replaced. The kept rect needs no uvDirty_ here: draw also
    // compares the texture's size, and equal sizes give equal coordinates.
    bool hadPicture = texture_ && hasRect_;
    texture_ = texture;
    if (!hadPicture && texture) setTextureRect(Rect{Vec2::ZERO, texture->getContentSize()});
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Takes the rect in upright size and reads frameOffset_, so callers set that first. A 40x20 rect
// in a 50x40 box with offset (3, -2) lands at (3 + 5, -2 + 10) = (8, 8).
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    uvDirty_ = true;
    hasRect_ = true;
    setContentSize(untrimmedSize);
    // The trimmed rect is centred in the untrimmed box, moved by the frame's offset.
    offsetPosition_ = {frameOffset_.x + (untrimmedSize.width - rect.size.width) / 2,
                       frameOffset_.y + (untrimmedSize.height - rect.size.height) / 2};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    Rect rect = frame->getRect();
    // Work in the frame's upright size: a rotated frame's stored rect has w and h swapped.
    Rect upright = frame->isRotated() ? Rect{rect.origin, {rect.size.height, rect.size.width}} : rect;
    setTextureRect(upright, frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("sprite frame not found: %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Swaps width and height back to the stored layout, undoing what setSpriteFrame did.
    Rect stored = rectRotated_ ? Rect{rect_.origin, {rect_.size.height, rect_.size.width}} : rect_;
    return SpriteFrame::createWithTexture(texture_.get(), stored, rectRotated_, frameOffset_,
                                          getContentSize());
}

// Compares texture and stored rect only; frames that differ just in offset or original size count
// as the same.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || frame->getTexture() != texture_.get()) return false;
    Rect stored = rectRotated_ ? Rect{rect_.origin, {rect_.size.height, rect_.size.width}} : rect_;
    return frame->getRect() == stored;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    uvDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    uvDirty_ = true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!hasRect_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    Quad quad;
    quad.corners[0] = transform.apply(Vec2{x1, y1});
    quad.corners[1] = transform.apply(Vec2{x2, y1});
    quad.corners[2] = transform.apply(Vec2{x1, y2});
    quad.corners[3] = transform.apply(Vec2{x2, y2});
    // Tested before the colour and texture coordinates are worked out, so a culled sprite costs
    // only its four corners; stale coordinates stay marked until it is drawn.
    if (renderer.missesView(quad.corners)) return;
    quad.texture = texture_.get();
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // The width check also keeps updateUV from dividing by zero. With no texture at all, both
    // branches are passed over and the quad goes out as plain colour.
    if (const Texture2D* texture = texture_.get(); texture && texture->getPixelsWide() > 0) {
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (uvDirty_ || uvWidth_ != w || uvHeight_ != h) updateUV(w, h);
        std::copy(std::begin(uv_), std::end(uv_), quad.uv);
    } else if (texture_) {
        return;  // a texture that failed to load draws nothing
    }
    renderer.drawQuad(quad);
}

void Sprite::updateUV(int pixelsWide, int pixelsHigh) {
    uvDirty_ = false;
    uvWidth_ = pixelsWide;
    uvHeight_ = pixelsHigh;
    const float w = static_cast<float>(pixelsWide), h = static_cast<float>(pixelsHigh);
    float left = rect_.origin.x / w, top = rect_.origin.y / h;
    if (!rectRotated_) {
        float right = (rect_.origin.x + rect_.size.width) / w;
        float bottom = (rect_.origin.y + rect_.size.height) / h;
        // Flips exchange texture edges and leave the corners in place, so the sprite covers the
        // same area.
        if (flippedX_) std::swap(left, right);
        if (flippedY_) std::swap(top, bottom);
        uv_[0] = {left, bottom};
        uv_[1] = {right, bottom};
        uv_[2] = {left, top};
        uv_[3] = {right, top};
        return;
    }
    // Stored a quarter turn clockwise: the upright left edge runs along the stored top.
    float right = (rect_.origin.x + rect_.size.height) / w;
    // Upright width runs down the stored image and upright height across it. A 40x20 upright rect
    // at (0, 0) in a 100x100 texture gives right 0.2 and bottom 0.4, so the upright bottom-right
    // corner samples (0, 0.4).
    float bottom = (rect_.origin.y + rect_.size.width) / h;
    Vec2 bl{left, top}, br{left, bottom}, tl{right, top}, tr{right, bottom};
    // Here whole corners are swapped, not edges: upright x follows v in the turned image, so
    // exchanging left and right would flip the wrong axis.
    if (flippedX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flippedY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    uv_[0] = bl;
    uv_[1] = br;
    uv_[2] = tl;
    uv_[3] = tr;
}

}  // namespace engine
