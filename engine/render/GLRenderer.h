#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/GLQuadProgram.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

// How textures reach GL: small pictures packed into shared pages (the default), or every picture in
// a texture of its own.
enum class TexturePacking { Atlas, SeparateTextures };

// The OpenGL ES 2 renderer. Quads are batched: one draw call per run of quads that share a GL
// texture and state. Textures upload on first use and again when their version changes; their GL
// objects go when the Texture2D does. Small pictures go into the atlas's pages, where untextured
// quads also find their white, so most of a frame draws in one run; large pictures, render targets
// and pictures drawn past their edges keep a texture of their own. Blending is normal straight alpha. The
// frame maps the design area (0..width, 0..height, y up) onto the view's viewport. One GL renderer exists at
// a time: it owns the texture release hook.
class GLRenderer : public Renderer {
public:
    // Null, with a log line, when the surface's GL cannot compile the renderer's shaders.
    static std::unique_ptr<GLRenderer> create(std::unique_ptr<Surface> surface,
                                              TexturePacking packing = TexturePacking::Atlas);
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
    std::size_t atlasPageCount() const { return atlas_ ? atlas_->pageCount() : 0; }
    // Texels down the atlas page; 0 when there is no such page.
    int atlasPageHeight(std::size_t page) const {
        return atlas_ && page < atlas_->pageCount() ? atlas_->pageHeight(static_cast<int>(page)) : 0;
    }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct TextureEntry {
        unsigned texture = 0;  // its own GL texture; 0 while it sits in the atlas
        TextureAtlas::Slot slot;
        // For quads in the atlas: texture coordinates scaled and moved into the slot, in texels, and how far
        // they may reach past the picture's edges (half a texel) before they would read a neighbour.
        Vec2 uvScale, uvOffset, uvMargin;
        bool ownTexture = false;  // kept out of the atlas for good
        bool opaque = false;      // every texel's alpha is full, so its quads need no blending
        bool clear = false;       // every texel's alpha is nil, so its quads paint nothing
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
        // An outermost mask is held back until its content begins: one rectangle on whole pixels
        // clips as a scissor box, with no stencil to fill and test.
        bool heldBack = false;
        std::vector<Quad> mask;
        bool scissor = false;
        int box[4] = {0, 0, 0, 0};  // x, y, width, height in the framebuffer's pixels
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
    bool initialise(TexturePacking packing);
    // The set-up's steps, in the order initialise runs them.
    void buildQuadBuffers();
    void growQuadBuffers(std::size_t quads);
    void makeWhiteTexture();
    void setFixedState();
    void startAtlas();
    void readStencilBits();
    void startWithTheWholeSurface();
    Pass screenPass(const FrameArea& area) const;
    void flush();
    TextureEntry* entryFor(const Texture2D& texture);
    bool upload(const Texture2D& texture, TextureEntry& entry);
    bool placeInAtlas(const Image& image, TextureEntry& entry);
    void moveOutOfAtlas(const Texture2D& texture, TextureEntry& entry);
    void releaseSlot(TextureEntry& entry);
    void deleteOwnTexture(TextureEntry& entry);
    void eraseEntry(const Texture2D* texture);
    bool makeTarget(Texture2D& texture, TextureEntry& entry);
    void deleteFramebuffer(TextureEntry& entry);
    void deleteEntry(TextureEntry& entry);
    void forget(const Texture2D* texture);
    void applyPass(const Pass& pass);
    void applyClipState(const Pass& pass);
    void clearStencilLevel(std::size_t level, bool inverted);
    bool scissorBoxFor(const Clip& clip, const Pass& pass, int (&box)[4]) const;
    void stencilFromScissor(Pass& pass);
    // Paints, or marks a clip mask with the program that drops fragments at or below the threshold.
    void useProgram(float threshold);

    std::unique_ptr<Surface> surface_;
    GLQuadProgram painting_, masking_;
    float projection_[4] = {1, 1, 0, 0};
    unsigned indexBuffer_ = 0;
    unsigned vertexBuffer_ = 0;
    std::size_t bufferQuads_ = 0;  // what the index and vertex buffers hold
    unsigned whiteTexture_ = 0;
    int stencilBits_ = 0;
    int maxTextureSize_ = 0;

    std::unique_ptr<TextureAtlas> atlas_;
    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    // The entry the last textured quad used: runs of one texture skip the lookup.
    const Texture2D* recentTexture_ = nullptr;
    TextureEntry* recentEntry_ = nullptr;
    std::vector<Vertex> vertices_;
    // Whether every quad batched so far covers what lies under it, and how much of the view they
    // cover: such a batch draws without blending.
    bool batchOpaque_ = true;
    float batchOpaqueArea_ = 0;
    bool blending_ = true;
    // Whether every quad batched so far lays its texels one for one onto whole pixels.
    bool batchExact_ = true;
    bool marking_ = false;  // quads mark a clip mask instead of drawing
    unsigned batchTexture_ = 0;
    int batchPage_ = -1;  // the atlas page batchTexture_ is, or -1
    int recentPage_ = -1;
    std::vector<Pass> passes_;
    std::size_t drawCalls_ = 0;
    std::size_t lastFrameDrawCalls_ = 0;
    bool warnedDeepClip_ = false;
};

}  // namespace engine
