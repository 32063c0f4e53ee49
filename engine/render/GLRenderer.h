#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/Surface.h"

namespace engine {

// The OpenGL ES 2 renderer. Quads are batched: one draw call per run of quads that share a texture
// and state. Textures upload on first use and again when their version changes; their GL objects
// go when the Texture2D does. Blending is normal straight alpha. The frame maps the design area
// (0..width, 0..height, y up) onto the view's viewport. One GL renderer exists at a time: it owns
// the texture release hook.
class GLRenderer : public Renderer {
public:
    // Null, with a log line, when the surface's GL cannot compile the renderer's shaders.
    static std::unique_ptr<GLRenderer> create(std::unique_ptr<Surface> surface);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    Surface& getSurface() const { return *surface_; }

    void beginFrame(const Color4B& clear, const FrameArea& area) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    void beginClipMask(float alphaThreshold, bool inverted) override;
    void beginClipContent() override;
    void endClip() override;
    void beginTarget(Texture2D& target, const Color4B* clear) override;
    void endTarget() override;
    bool readPixels(int width, int height, Image& out) override;

    std::size_t lastFrameDrawCalls() const { return lastFrameDrawCalls_; }
    // Textures with GL objects alive (uploads and targets).
    std::size_t residentTextureCount() const { return textures_.size(); }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct TextureEntry {
        unsigned texture = 0;
        unsigned version = 0;
        int width = 0;
        int height = 0;
        unsigned framebuffer = 0;  // render targets only
        unsigned depthStencil = 0;
    };
    struct Clip {
        bool inverted = false;
        bool content = false;  // past beginClipContent
        float threshold = 1;
        bool ignored = false;  // deeper than the stencil bits allow
    };
    // Where quads go: the frame, or a render target with its own stencil and clips.
    struct Pass {
        Texture2D* target = nullptr;
        unsigned framebuffer = 0;
        int width = 0, height = 0;  // of the framebuffer
        int stencilBits = 0;
        int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
        Size designSize;
        std::vector<Clip> clips;
        bool dead = false;  // a target that could not be made: its quads are dropped
    };

    explicit GLRenderer(std::unique_ptr<Surface> surface);
    bool initialise();
    Pass screenPass(const FrameArea& area) const;
    void flush();
    unsigned textureFor(const Texture2D* texture);
    bool upload(const Texture2D& texture, TextureEntry& entry);
    bool makeTarget(Texture2D& texture, TextureEntry& entry);
    void deleteFramebuffer(TextureEntry& entry);
    void deleteEntry(TextureEntry& entry);
    void forget(const Texture2D* texture);
    void applyPass(const Pass& pass);
    void applyClipState(const Pass& pass);
    void setThreshold(float threshold);

    std::unique_ptr<Surface> surface_;
    unsigned program_ = 0;
    int projectionLocation_ = -1;
    int thresholdLocation_ = -1;
    float threshold_ = -1;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    int stencilBits_ = 0;
    int maxTextureSize_ = 0;

    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;
    std::vector<Pass> passes_;
    std::size_t drawCalls_ = 0;
    std::size_t lastFrameDrawCalls_ = 0;
    bool warnedDeepClip_ = false;
};

}  // namespace engine
