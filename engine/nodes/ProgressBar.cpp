/*
 * Draws part of a sprite as a progress bar. draw() has the sprite render into a QuadCapture, works
 * out the visible range on each axis from percentage, midpoint and change rate, then cuts the
 * corners and texture coordinates to that range and sends one quad to the real renderer.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>
#include <optional>

#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"

namespace engine {
namespace {

// Keeps the quad the sprite would draw, so the bar inherits its rect, trimming, rotation and flips.
class QuadCapture : public Renderer {
public:
    void beginFrame(const Color4B&, const FrameArea&) override {}
    // Later quads replace earlier ones, so a sprite that draws several leaves just the last.
    void drawQuad(const Quad& quad) override { captured = quad; }
    void endFrame() override {}
    std::optional<Quad> captured;
};

// The point at fractions (fx, fy) of a quad whose corners are bl, br, tl, tr.
Vec2 lerpCorners(const Vec2 (&corners)[4], float fx, float fy) {
    Vec2 bottom = corners[0] + (corners[1] - corners[0]) * fx;
    Vec2 top = corners[2] + (corners[3] - corners[2]) * fx;
    return bottom + (top - bottom) * fy;
}

uint8_t multiply(uint8_t a, uint8_t b) {
    // The product is computed as int, so it cannot overflow; 255 leaves the other factor
    // unchanged.
    return static_cast<uint8_t>(a * b / 255);
}

// One axis of the visible part: `alpha` of the length, around the midpoint, kept inside 0..1.
void barRange(float midpoint, float rate, float alpha, float& low, float& high) {
    // Rate 0 keeps the axis at full length, rate 1 makes it follow alpha. At rate 1, alpha 0.4 and
    // midpoint 0 the range is -0.2..0.2, which the shift below turns into 0..0.4; midpoint 1 gives
    // 0.6..1.
    float half = ((1 - rate) + alpha * rate) / 2;
    low = midpoint - half;
    high = midpoint + half;
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    // Catches rounding that leaves low slightly negative after the shift.
    low = std::max(low, 0.0f);
}

Vec2 clamp01(const Vec2& v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

}  // namespace

ProgressBar::ProgressBar() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return createWithInit<ProgressBar>(&ProgressBar::initWithSprite, sprite);
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    // barRange relies on a midpoint within 0..1.
    midpoint_ = clamp01(midpoint);
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = clamp01(rate);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_) return;
    QuadCapture capture;
    // Uses the bar's transform, so the captured corners already are where the bar stands.
    sprite_->draw(capture, transform);
    if (!capture.captured) return;
    const Quad& whole = *capture.captured;

    float alpha = percentage_ / 100;
    float x0, x1, y0, y1;
    barRange(midpoint_.x, barChangeRate_.x, alpha, x0, x1);
    barRange(midpoint_.y, barChangeRate_.y, alpha, y0, y1);
    // An empty range draws nothing, as at 0 percent with a rate of 1 on either axis.
    if (x1 <= x0 || y1 <= y0) return;

    Quad part = whole;
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int corner = 0; corner < 4; ++corner) {
        part.corners[corner] = lerpCorners(whole.corners, xs[corner], ys[corner]);
        // The same fractions cut the texture, so the image is cropped and not squeezed.
        part.uv[corner] = lerpCorners(whole.uv, xs[corner], ys[corner]);
    }
    const Color3B& tint = getDisplayedColor();
    part.color = {multiply(whole.color.r, tint.r), multiply(whole.color.g, tint.g),
                  multiply(whole.color.b, tint.b), multiply(whole.color.a, getDisplayedOpacity())};
    renderer.drawQuad(part);
}

}  // namespace engine
