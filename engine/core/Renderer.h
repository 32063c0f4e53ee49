#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"

namespace engine {

// One textured, tinted quad in design-space coordinates (y up). A null texture draws the colour.
struct Quad {
    const Texture2D* texture = nullptr;
    // Corners: bottom-left, bottom-right, top-left, top-right, already transformed.
    Vec2 corners[4];
    // Texture coordinates of the same corners, v = 0 at the top row of the image.
    Vec2 uv[4];
    Color4B color;
};

// Where a frame goes: the visible design area it shows and the viewport that area maps onto, in
// the frame's pixels counted from the bottom-left (the letterbox bars lie outside it).
struct FrameArea {
    Size designSize;
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
};

// Draws what the scene graph hands it, once per frame.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clear, const FrameArea& area) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;

    // Clipping. Quads after beginClipMask mark the clip area instead of drawing: the pixels whose
    // alpha is above `alphaThreshold` (every pixel of the quad at 1 or more). After beginClipContent
    // quads draw only inside the marked area (only outside it when inverted), until endClip. Clips
    // nest: content draws only where every enclosing clip lets it.
    virtual void beginClipMask(float alphaThreshold, bool inverted) {}
    virtual void beginClipContent() {}
    virtual void endClip() {}

    // Render targets. Until endTarget, quads land in `target` instead of the frame, design point
    // (x, y) on its pixel (x, y) counted from the bottom-left; a non-null `clear` fills it first,
    // else it keeps what it had. endTarget leaves the result in the texture's image with the bottom
    // row first, as GL keeps it, so a plain sprite of the texture shows it upside down. Targets nest.
    virtual void beginTarget(Texture2D& target, const Color4B* clear) {}
    virtual void endTarget() {}

    // The bottom-left `width` x `height` pixels of what was just drawn (the frame after endFrame, or
    // the open target), top row first. False when they cannot be read.
    virtual bool readPixels(int width, int height, Image& out) { return false; }

    // Whether a quad with these corners lies wholly outside what the frame or the open target
    // shows, so that it could change no pixel: the scene graph skips such quads before making them.
    bool missesView(const Vec2 (&corners)[4]) const {
        if (!culls_) return false;
        auto allBelow = [&](float Vec2::*axis, float limit) {
            return corners[0].*axis <= limit && corners[1].*axis <= limit && corners[2].*axis <= limit &&
                   corners[3].*axis <= limit;
        };
        auto allAbove = [&](float Vec2::*axis, float limit) {
            return corners[0].*axis >= limit && corners[1].*axis >= limit && corners[2].*axis >= limit &&
                   corners[3].*axis >= limit;
        };
        return allBelow(&Vec2::x, visibleMin_.x) || allAbove(&Vec2::x, visibleMax_.x) ||
               allBelow(&Vec2::y, visibleMin_.y) || allAbove(&Vec2::y, visibleMax_.y);
    }

protected:
    // The design-space area that the frame or the open target shows. Renderers that want every quad
    // handed to them never set it: recorders, captures, and the GL renderer, whose atlas places the
    // pictures in the order they are first drawn, culled or not.
    void setVisibleArea(const Rect& area) {
        visibleMin_ = area.origin;
        visibleMax_ = {area.getMaxX(), area.getMaxY()};
        culls_ = true;
    }

private:
    Vec2 visibleMin_, visibleMax_;
    bool culls_ = false;
};

// Draws nothing; counts what it was given. The default for logic tests. What it "draws" is only
// the clear colours, so that is what read-backs and cleared targets hold.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Color4B& clear, const FrameArea& area) override {
        quadsThisFrame_ = 0;
        clear_ = clear;
        frameArea_ = Rect{Vec2::ZERO, area.designSize};
        targetSizes_.clear();
        setVisibleArea(frameArea_);
    }
    void drawQuad(const Quad&) override { ++quadsThisFrame_; }
    void endFrame() override {
        ++frames_;
        lastFrameQuads_ = quadsThisFrame_;
    }
    void beginTarget(Texture2D& target, const Color4B* clear) override {
        if (clear) target.updateImage(filled(target.getPixelsWide(), target.getPixelsHigh(), *clear));
        targetSizes_.emplace_back(static_cast<float>(target.getPixelsWide()),
                                  static_cast<float>(target.getPixelsHigh()));
        setVisibleArea(Rect{Vec2::ZERO, targetSizes_.back()});
    }
    void endTarget() override {
        if (!targetSizes_.empty()) targetSizes_.pop_back();
        setVisibleArea(targetSizes_.empty() ? frameArea_ : Rect{Vec2::ZERO, targetSizes_.back()});
    }
    bool readPixels(int width, int height, Image& out) override {
        if (width <= 0 || height <= 0) return false;
        out = filled(width, height, clear_);
        return true;
    }

    std::size_t lastFrameQuadCount() const { return lastFrameQuads_; }
    std::size_t frameCount() const { return frames_; }

private:
    static Image filled(int width, int height, const Color4B& color) {
        Image image{width, height, {}};
        image.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
        for (int i = 0; i < width * height; ++i)
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
        return image;
    }

    std::size_t quadsThisFrame_ = 0;
    std::size_t lastFrameQuads_ = 0;
    std::size_t frames_ = 0;
    Color4B clear_{0, 0, 0, 255};
    Rect frameArea_;
    std::vector<Size> targetSizes_;
};

}  // namespace engine
