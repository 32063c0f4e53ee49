#pragma once

#include <cstddef>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// One textured, tinted quad in design-space coordinates (y up). A null texture draws the colour.
struct Quad {
    const Texture2D* texture = nullptr;
    // Corners: bottom-left, bottom-right, top-left, top-right, already transformed.
    Vec2 corners[4];
    // Texture coordinates of the same corners, v = 0 at the top row of the image.
    Vec2 uv[4];
    Color4B color;
};

// Draws what the scene graph hands it, once per frame.
class Renderer {
public:
    virtual ~Renderer() = default;
    // `designSize` is the visible design area the frame covers.
    virtual void beginFrame(const Color4B& clear, const Size& designSize) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;
};

// Draws nothing; counts what it was given. The default for logic tests.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Color4B&, const Size&) override { quadsThisFrame_ = 0; }
    void drawQuad(const Quad&) override { ++quadsThisFrame_; }
    void endFrame() override {
        ++frames_;
        lastFrameQuads_ = quadsThisFrame_;
    }

    std::size_t lastFrameQuadCount() const { return lastFrameQuads_; }
    std::size_t frameCount() const { return frames_; }

private:
    std::size_t quadsThisFrame_ = 0;
    std::size_t lastFrameQuads_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace engine
