#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLQuadProgram.h"
#include "engine/render/GLTextureParameters.h"

namespace engine {
namespace {

// 16-bit indices reach 65536 vertices: four per quad.
constexpr std::size_t kMaxQuadsPerBatch = 16384;
constexpr std::size_t kFirstBufferQuads = 256;
constexpr GLuint kPositionAttribute = GLQuadProgram::kPositionAttribute;
constexpr GLuint kTexCoordAttribute = GLQuadProgram::kTexCoordAttribute;
constexpr GLuint kColorAttribute = GLQuadProgram::kColorAttribute;
// No threshold: quads paint, and nothing is discarded.
constexpr float kNoThreshold = -1;
// Render targets get a packed depth-stencil buffer of their own.
constexpr int kTargetStencilBits = 8;
// Pages as large as GL allows up to this: a battle's pictures and glyph pages fit in one.
constexpr int kAtlasPageSize = 4096;
// Below this, pages would take too few pictures to be worth it.
constexpr int kSmallestAtlasPage = 1024;
// The share of the view that a run of opaque quads must cover to be drawn apart, without blending,
// when a quad that needs blending follows it: below it, the call saved is worth more.
constexpr float kLeastOpaqueShare = 0.25f;

// Whether every texel's alpha is full, and whether every one's is nil.
std::pair<bool, bool> opaqueAndClear(const Image& image) {
    const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 4;
    bool opaque = true, clear = true;
    for (std::size_t alpha = 3; alpha < size && (opaque || clear); alpha += 4) {
        opaque = opaque && image.pixels[alpha] == 255;
        clear = clear && image.pixels[alpha] == 0;
    }
    return {opaque, clear};
}

// The quad's corners in the framebuffer's pixels, for a design area shown on this viewport.
std::array<Vec2, 4> inPixels(const Quad& quad, const Size& design, int x, int y, int width, int height) {
    const float scaleX = design.width > 0 ? static_cast<float>(width) / design.width : 0;
    const float scaleY = design.height > 0 ? static_cast<float>(height) / design.height : 0;
    std::array<Vec2, 4> pixels;
    for (int corner = 0; corner < 4; ++corner)
        pixels[corner] = {static_cast<float>(x) + quad.corners[corner].x * scaleX,
                          static_cast<float>(y) + quad.corners[corner].y * scaleY};
    return pixels;
}

// Exactly: a centre a hair's breadth off would let linear filtering mix in a neighbour.
bool whole(float value) {
    return value == std::floor(value);
}

// Whether the quad lays its texels one for one onto whole pixels, unturned (mirrored or not): every
// pixel's centre then falls on a texel's centre, where linear filtering reads that texel alone.
bool texelForPixel(const std::array<Vec2, 4>& pixels, const Vec2 (&texels)[4]) {
    // Corners run bl, br, tl, tr: x changes from the first to the second, y from the first to the third.
    if (pixels[0].y != pixels[1].y || pixels[2].y != pixels[3].y || pixels[0].x != pixels[2].x ||
        pixels[1].x != pixels[3].x)
        return false;
    if (texels[0].y != texels[1].y || texels[2].y != texels[3].y || texels[0].x != texels[2].x ||
        texels[1].x != texels[3].x)
        return false;
    if (std::abs(pixels[1].x - pixels[0].x) != std::abs(texels[1].x - texels[0].x) ||
        std::abs(pixels[2].y - pixels[0].y) != std::abs(texels[2].y - texels[0].y))
        return false;
    for (int corner : {0, 3}) {
        if (!whole(pixels[corner].x) || !whole(pixels[corner].y) || !whole(texels[corner].x) ||
            !whole(texels[corner].y))
            return false;
    }
    return true;
}

// The area of the quad's bounding box inside the design area: 0 for a quad wholly outside it, which
// changes no pixel.
float areaInside(const Quad& quad, const Size& design) {
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& corner : quad.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    float width = std::min(maxX, design.width) - std::max(minX, 0.0f);
    float height = std::min(maxY, design.height) - std::max(minY, 0.0f);
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::create(std::unique_ptr<Surface> surface, TexturePacking packing) {
    if (!surface) return nullptr;
    std::unique_ptr<GLRenderer> renderer(new GLRenderer(std::move(surface)));
    if (!renderer->initialise(packing)) return nullptr;
    return renderer;
}

GLRenderer::GLRenderer(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}

bool GLRenderer::initialise(TexturePacking packing) {
    if (!painting_.build(GLQuadProgram::Kind::Painting) || !masking_.build(GLQuadProgram::Kind::Masking))
        return false;
    buildQuadBuffers();
    makeWhiteTexture();
    setFixedState();
    if (packing == TexturePacking::Atlas) startAtlas();
    readStencilBits();
    Texture2D::setReleaseHook([this](const Texture2D* texture) { forget(texture); });
    startWithTheWholeSurface();
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("GL renderer: set-up failed (GL error 0x%x)", error);
        return false;
    }
    return true;
}

void GLRenderer::buildQuadBuffers() {
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    indexBuffer_ = buffers[0];
    vertexBuffer_ = buffers[1];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    growQuadBuffers(kFirstBufferQuads);
    // One vertex buffer takes each batch in turn: from client memory the driver would copy every
    // batch again before drawing it.
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

// The buffers start small and double as batches outgrow them, up to the largest batch: sizing them
// for that at once would cost the first frame the driver's allocation of more than a megabyte.
void GLRenderer::growQuadBuffers(std::size_t quads) {
    std::size_t size = std::max<std::size_t>(bufferQuads_, 1);
    while (size < quads)
        size *= 2;
    size = std::min(size, kMaxQuadsPerBatch);
    std::vector<uint16_t> indices;
    indices.reserve(size * 6);
    for (std::size_t quad = 0; quad < size; ++quad) {
        auto first = static_cast<uint16_t>(quad * 4);
        // Corners arrive bl, br, tl, tr.
        for (uint16_t corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(first + corner));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    vertices_.reserve(size * 4);
    bufferQuads_ = size;
}

// Untextured quads sample one white texel, so they batch like any other texture.
void GLRenderer::makeWhiteTexture() {
    GLuint white = 0;
    glGenTextures(1, &white);
    whiteTexture_ = white;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    setTextureParameters();
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
}

void GLRenderer::setFixedState() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Straight alpha for colour; alpha accumulates as coverage so render targets keep a usable alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
}

void GLRenderer::startAtlas() {
    const int pageSize = std::min(kAtlasPageSize, maxTextureSize_);
    if (pageSize < kSmallestAtlasPage) return;
    atlas_ = std::make_unique<TextureAtlas>(pageSize, [this](int page) {
        // The batched quads hold the page's old texture coordinates, and its old texture name
        // may come back for another texture.
        if (atlas_->texture(page) != batchTexture_) return;
        flush();
        batchTexture_ = 0;
        batchPage_ = -1;
    });
}

void GLRenderer::readStencilBits() {
    glBindFramebuffer(GL_FRAMEBUFFER, surface_->getFramebuffer());
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits_);
    if (stencilBits_ < 8)
        log("GL renderer: the surface has %d stencil bits; deeper clips draw unclipped", stencilBits_);
}

// Until the first frame says otherwise, the design area is the whole surface, pixel for pixel.
void GLRenderer::startWithTheWholeSurface() {
    FrameArea whole;
    whole.designSize =
        Size(static_cast<float>(surface_->getWidth()), static_cast<float>(surface_->getHeight()));
    whole.viewportWidth = surface_->getWidth();
    whole.viewportHeight = surface_->getHeight();
    passes_.push_back(screenPass(whole));
    applyPass(passes_.back());
}

GLRenderer::~GLRenderer() {
    Texture2D::setReleaseHook({});
    vertices_.clear();  // nothing left to draw into a frame no one will see
    for (auto& [texture, entry] : textures_)
        deleteEntry(entry);
    textures_.clear();
    atlas_.reset();
    if (whiteTexture_) {
        GLuint white = whiteTexture_;
        glDeleteTextures(1, &white);
    }
    for (unsigned buffer : {indexBuffer_, vertexBuffer_}) {
        if (!buffer) continue;
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }
}

GLRenderer::Pass GLRenderer::screenPass(const FrameArea& area) const {
    Pass pass;
    pass.framebuffer = surface_->getFramebuffer();
    pass.width = surface_->getWidth();
    pass.height = surface_->getHeight();
    pass.stencilBits = stencilBits_;
    pass.designSize = area.designSize;
    pass.viewportX = area.viewportX;
    pass.viewportY = area.viewportY;
    pass.viewportWidth = area.viewportWidth;
    pass.viewportHeight = area.viewportHeight;
    return pass;
}

void GLRenderer::beginFrame(const Color4B& clear, const FrameArea& area) {
    flush();
    if (passes_.size() > 1) log("GL renderer: %zu render targets were left open", passes_.size() - 1);
    passes_.clear();
    passes_.push_back(screenPass(area));
    drawCalls_ = 0;
    const Pass& pass = passes_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
    // Clear all of the frame, letterbox bars included, before narrowing to the design area.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, pass.width, pass.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyPass(pass);
}

void GLRenderer::endFrame() {
    flush();
    lastFrameDrawCalls_ = drawCalls_;
}

void GLRenderer::drawQuad(const Quad& quad) {
    const Pass& pass = passes_.back();
    if (pass.dead) return;
    if (!pass.clips.empty() && pass.clips.back().ignored && !pass.clips.back().content) return;
    unsigned texture = whiteTexture_;
    bool opaque = !marking_ && quad.color.a == 255;
    bool clear = quad.color.a == 0;
    int page = -1;
    Vec2 uv[4] = {quad.uv[0], quad.uv[1], quad.uv[2], quad.uv[3]};
    Vec2 texels[4];
    if (quad.texture) {
        TextureEntry* entry = entryFor(*quad.texture);
        if (!entry) return;
        opaque = opaque && entry->opaque;
        clear = clear || entry->clear;
        if (entry->slot.placed()) {
            const Vec2& margin = entry->uvMargin;
            for (const Vec2& corner : uv) {
                if (corner.x < -margin.x || corner.x > 1 + margin.x || corner.y < -margin.y ||
                    corner.y > 1 + margin.y) {
                    moveOutOfAtlas(*quad.texture, *entry);
                    break;
                }
            }
        }
        if (entry->slot.placed()) {
            page = entry->slot.page;
            texture = atlas_->texture(page);
            // The slot is kept in texels: a page that grows changes its texture coordinates.
            const float across = atlas_->inverseWidth(), down = atlas_->inverseHeight(page);
            for (int corner = 0; corner < 4; ++corner) {
                texels[corner] = {entry->uvOffset.x + uv[corner].x * entry->uvScale.x,
                                  entry->uvOffset.y + uv[corner].y * entry->uvScale.y};
                uv[corner] = {texels[corner].x * across, texels[corner].y * down};
            }
        } else if (entry->texture) {
            texture = entry->texture;
            for (int corner = 0; corner < 4; ++corner)
                texels[corner] = {uv[corner].x * static_cast<float>(entry->width),
                                  uv[corner].y * static_cast<float>(entry->height)};
        } else {
            return;
        }
    } else if (atlas_ && atlas_->ensurePage()) {
        // Colour joins whichever page is drawing, so it never breaks a run.
        page = batchPage_ >= 0 ? batchPage_ : std::max(recentPage_, 0);
        texture = atlas_->texture(page);
        uv[0] = uv[1] = uv[2] = uv[3] = atlas_->white(page);
    }
    // Wholly outside the view, or wholly transparent where it paints colour, a quad changes no pixel.
    // Its texture was placed all the same: pictures take their atlas slots in the order of first use,
    // and a slot elsewhere would round their texture coordinates differently.
    if (!marking_ && clear) return;
    const float area = areaInside(quad, pass.designSize);
    if (area <= 0) return;
    if (marking_ && pass.clips.back().heldBack) {
        passes_.back().clips.back().mask.push_back(quad);
        return;
    }
    if (texture != batchTexture_ || vertices_.size() >= kMaxQuadsPerBatch * 4) {
        flush();
        batchTexture_ = texture;
        batchPage_ = page;
        if (page >= 0) recentPage_ = page;
    }
    if (!opaque && batchOpaque_) {
        if (batchOpaqueArea_ >= kLeastOpaqueShare * pass.designSize.width * pass.designSize.height) flush();
        batchOpaque_ = false;
    }
    if (batchOpaque_) batchOpaqueArea_ += area;
    // Colour reads one white texel however it is filtered; once one quad of the batch needs
    // filtering, the others need not be looked at.
    if (batchExact_ && quad.texture)
        batchExact_ = texelForPixel(inPixels(quad, pass.designSize, pass.viewportX, pass.viewportY,
                                             pass.viewportWidth, pass.viewportHeight),
                                    texels);
    const Color4B& c = quad.color;
    const std::size_t first = vertices_.size();
    vertices_.resize(first + 4);
    Vertex* vertex = &vertices_[first];
    for (int corner = 0; corner < 4; ++corner) {
        vertex[corner] = {
            quad.corners[corner].x, quad.corners[corner].y, uv[corner].x, uv[corner].y, c.r, c.g, c.b, c.a};
    }
}

void GLRenderer::flush() {
    if (vertices_.empty()) return;
    // With every texel and colour opaque, blending would give the source colour as it is.
    const bool blend = !batchOpaque_;
    batchOpaque_ = true;
    batchOpaqueArea_ = 0;
    if (blend != blending_) {
        blending_ = blend;
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // Every pixel of such a batch reads one texel's centre, which the nearest texel gives as linear
    // filtering would, for less work.
    const bool nearest = batchExact_;
    batchExact_ = true;
    if (nearest) setTextureFilter(GL_NEAREST);
    if (vertices_.size() / 4 > bufferQuads_) growQuadBuffers(vertices_.size() / 4);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    if (nearest) setTextureFilter(GL_LINEAR);
    vertices_.clear();
}

// Finds or makes the texture's entry and uploads when the version differs. The last texture asked
// for is remembered, which saves a lookup in runs of quads with one texture; eraseEntry() must
// clear that memory.
GLRenderer::TextureEntry* GLRenderer::entryFor(const Texture2D& texture) {
    if (&texture != recentTexture_) {
        auto [found, added] = textures_.try_emplace(&texture);
        recentTexture_ = &texture;
        recentEntry_ = &found->second;
        // A new entry has not been tried yet, whatever the texture's version.
        if (added) found->second.version = texture.getVersion() + 1;
    }
    TextureEntry& entry = *recentEntry_;
    if (entry.version != texture.getVersion()) {
        upload(texture, entry);
        // Remembered even when it fails, so a texture that cannot be drawn is not retried every quad.
        entry.version = texture.getVersion();
    }
    // A failed upload leaves an earlier slot or texture alone, so the entry still draws its old
    // pixels; null means there is nothing to draw.
    return entry.texture || entry.slot.placed() ? &entry : nullptr;
}

bool GLRenderer::upload(const Texture2D& texture, TextureEntry& entry) {
    const Image* image = texture.getImage();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        return false;  // Texture2D has logged why it has no pixels
    }
    if (image->width > maxTextureSize_ || image->height > maxTextureSize_) {
        log("GL renderer: %s is %d x %d, larger than this GL's %d; it is not drawn",
            texture.getPath().empty() ? "a texture" : texture.getPath().c_str(), image->width, image->height,
            maxTextureSize_);
        return false;
    }
    std::tie(entry.opaque, entry.clear) = opaqueAndClear(*image);
    if (placeInAtlas(*image, entry)) {
        entry.version = texture.getVersion();
        return true;
    }
    releaseSlot(entry);
    // Quads already batched with the old pixels must draw before the pixels change.
    if (entry.texture && entry.texture == batchTexture_) flush();
    if (!entry.texture) {
        GLuint name = 0;
        glGenTextures(1, &name);
        entry.texture = name;
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    if (entry.width != image->width || entry.height != image->height) {
        // A render target's depth-stencil buffer has the old size: it is made again when next used.
        deleteFramebuffer(entry);
        setTextureParameters();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        entry.width = image->width;
        entry.height = image->height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image->pixels.data());
    }
    entry.version = texture.getVersion();
    return true;
}

// False sends the picture to a texture of its own: no atlas, an entry marked ownTexture, a size
// the atlas does not accept, or no room.
bool GLRenderer::placeInAtlas(const Image& image, TextureEntry& entry) {
    if (!atlas_ || entry.ownTexture || !atlas_->accepts(image.width, image.height)) return false;
    // The slot's old pixels may still be batched; space that is free never is.
    if (entry.slot.placed() && atlas_->texture(entry.slot.page) == batchTexture_) flush();
    if (!atlas_->place(image.width, image.height, entry.slot)) return false;
    deleteOwnTexture(entry);
    atlas_->write(entry.slot, image);
    const TextureAtlas::Slot& slot = entry.slot;
    entry.width = slot.width;
    entry.height = slot.height;
    entry.uvScale = {static_cast<float>(slot.width), static_cast<float>(slot.height)};
    entry.uvOffset = {static_cast<float>(slot.x), static_cast<float>(slot.y)};
    entry.uvMargin = {0.5f / static_cast<float>(slot.width), 0.5f / static_cast<float>(slot.height)};
    return true;
}

void GLRenderer::moveOutOfAtlas(const Texture2D& texture, TextureEntry& entry) {
    // Beyond its edges a picture in a page would show its neighbours where a texture of its own
    // repeats its edge texels.
    entry.ownTexture = true;
    // With ownTexture set, placeInAtlas() refuses, so upload() gives the slot back and makes a
    // separate texture. The flag stays for the life of the entry, so the picture does not return
    // to the atlas.
    upload(texture, entry);
}

void GLRenderer::releaseSlot(TextureEntry& entry) {
    if (!entry.slot.placed()) return;
    // Freed space can be handed to another picture, so quads that sample it must be drawn first.
    if (atlas_->texture(entry.slot.page) == batchTexture_) flush();
    atlas_->release(entry.slot);
    entry.width = entry.height = 0;
}

void GLRenderer::deleteOwnTexture(TextureEntry& entry) {
    if (!entry.texture) return;
    if (entry.texture == batchTexture_) {
        flush();
        // GL may give the deleted name to a new texture, which must not pass for the current
        // batch.
        batchTexture_ = 0;
    }
    GLuint texture = entry.texture;
    glDeleteTextures(1, &texture);
    entry.texture = 0;
    entry.width = entry.height = 0;
}

bool GLRenderer::makeTarget(Texture2D& texture, TextureEntry& entry) {
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        log("GL renderer: cannot render into a %d x %d texture (this GL allows up to %d)", width, height,
            maxTextureSize_);
        return false;
    }
    if (!entry.texture || entry.version != texture.getVersion()) {
        if (!upload(texture, entry)) {
            if (entry.width != width || entry.height != height) deleteFramebuffer(entry);
            if (!entry.texture) {
                GLuint name = 0;
                glGenTextures(1, &name);
                entry.texture = name;
            }
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            setTextureParameters();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            entry.opaque = entry.clear = false;
            entry.width = width;
            entry.height = height;
            entry.version = texture.getVersion();
        }
    }
    if (entry.framebuffer) return true;
    GLuint depthStencil = 0, framebuffer = 0;
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    entry.depthStencil = depthStencil;
    entry.framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GL renderer: a %d x %d render target is incomplete (0x%x)", width, height, status);
        glBindFramebuffer(GL_FRAMEBUFFER, passes_.back().framebuffer);
        deleteEntry(entry);
        return false;
    }
    return true;
}

void GLRenderer::deleteFramebuffer(TextureEntry& entry) {
    if (entry.framebuffer) {
        GLuint framebuffer = entry.framebuffer;
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (entry.depthStencil) {
        GLuint depthStencil = entry.depthStencil;
        glDeleteRenderbuffers(1, &depthStencil);
    }
    entry.framebuffer = entry.depthStencil = 0;
}

void GLRenderer::deleteEntry(TextureEntry& entry) {
    deleteFramebuffer(entry);
    releaseSlot(entry);
    deleteOwnTexture(entry);
    entry = TextureEntry{};
}

void GLRenderer::eraseEntry(const Texture2D* texture) {
    // recentEntry_ points at the entry being erased, so entryFor() must not use it again.
    if (texture == recentTexture_) {
        recentTexture_ = nullptr;
        recentEntry_ = nullptr;
    }
    textures_.erase(texture);
}

// Called by the release hook. Entries are keyed by address, and a new texture may get the same
// address, so an entry must not outlive its texture.
void GLRenderer::forget(const Texture2D* texture) {
    auto found = textures_.find(texture);
    if (found == textures_.end()) return;
    // An open pass that draws into this texture goes dead: its later quads are dropped, and
    // endTarget() does not touch the lost texture.
    for (Pass& pass : passes_) {
        if (pass.target == texture) {
            pass.target = nullptr;
            pass.dead = true;
        }
    }
    deleteEntry(found->second);
    eraseEntry(texture);
}

// Opens a pass on top of the current one, so targets may nest; each call needs its endTarget().
// With a null `clear` the texture's pixels stay as the background.
void GLRenderer::beginTarget(Texture2D& target, const Color4B* clear) {
    flush();
    Pass pass;
    pass.target = &target;
    pass.width = pass.viewportWidth = target.getPixelsWide();
    pass.height = pass.viewportHeight = target.getPixelsHigh();
    pass.designSize = {static_cast<float>(pass.width), static_cast<float>(pass.height)};
    pass.stencilBits = kTargetStencilBits;
    TextureEntry& entry = textures_[&target];
    if (!entry.ownTexture) {
        // Drawn into, it changes every time: it leaves the atlas for a texture of its own.
        entry.ownTexture = true;
        releaseSlot(entry);
    }
    if (!makeTarget(target, entry)) {
        if (!entry.texture) eraseEntry(&target);
        pass.dead = true;
        // Pushed even on failure, so that the matching endTarget() pops this pass and not the
        // enclosing one.
        passes_.push_back(pass);
        return;
    }
    pass.framebuffer = entry.framebuffer;
    passes_.push_back(pass);
    applyPass(passes_.back());
    if (clear) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClearColor(clear->r / 255.0f, clear->g / 255.0f, clear->b / 255.0f, clear->a / 255.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

void GLRenderer::endTarget() {
    if (passes_.size() < 2) {
        log("GL renderer: a render target ended that was never begun");
        return;
    }
    flush();
    Pass pass = std::move(passes_.back());
    passes_.pop_back();
    if (!pass.dead && pass.target) {
        Image image{pass.width, pass.height, {}};
        image.pixels.resize(static_cast<std::size_t>(pass.width) * pass.height * 4);
        // Rows stay bottom first, the order the texture holds them in.
        glReadPixels(0, 0, pass.width, pass.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        pass.target->updateImage(std::move(image));
        TextureEntry& entry = textures_[pass.target];
        entry.version = pass.target->getVersion();
        entry.opaque = entry.clear = false;
    }
    applyPass(passes_.back());
}

// Reads the lower-left width x height pixels of the current pass, target or screen, and gives them
// top row first. `out` is written only on success.
bool GLRenderer::readPixels(int width, int height, Image& out) {
    flush();
    const Pass& pass = passes_.back();
    if (pass.dead || width <= 0 || height <= 0 || width > pass.width || height > pass.height) {
        log("GL renderer: cannot read %d x %d pixels from a %d x %d framebuffer", width, height, pass.width,
            pass.height);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
        // Errors left from earlier calls are not this read's.
    }
    std::vector<uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("GL renderer: reading pixels failed (GL error 0x%x)", error);
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // GL hands rows over bottom first: with height 3, output row 0 comes from row 2, row 1 from
    // row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels[y * stride], &rows[(height - 1 - y) * stride], stride);
    return true;
}

void GLRenderer::beginClipMask(float alphaThreshold, bool inverted) {
    flush();
    Pass& pass = passes_.back();
    // A nested clip tests the enclosing levels' stencil bits.
    stencilFromScissor(pass);
    Clip clip;
    clip.inverted = inverted;
    clip.threshold = alphaThreshold;
    clip.ignored = static_cast<int>(pass.clips.size()) >= pass.stencilBits;
    if (clip.ignored && !warnedDeepClip_) {
        warnedDeepClip_ = true;
        log("GL renderer: clips nest deeper than %d stencil bits; the deeper ones do not clip",
            pass.stencilBits);
    }
    clip.heldBack = !clip.ignored && !inverted && pass.clips.empty();
    pass.clips.push_back(clip);
    if (!clip.ignored && !clip.heldBack) clearStencilLevel(pass.clips.size() - 1, inverted);
    applyClipState(pass);
}

void GLRenderer::clearStencilLevel(std::size_t level, bool inverted) {
    // This level's bit starts as "outside" everywhere; the mask quads flip it.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(1u << level);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

bool GLRenderer::scissorBoxFor(const Clip& clip, const Pass& pass, int (&box)[4]) const {
    if (clip.mask.size() != 1) return false;
    const Quad& quad = clip.mask.front();
    // Untextured, it marks every pixel it covers or none; at full alpha, every one.
    if (quad.texture || (clip.threshold < 1 && quad.color.a != 255)) return false;
    const Vec2* c = quad.corners;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[2].x || c[1].x != c[3].x) return false;
    if (pass.designSize.width <= 0 || pass.designSize.height <= 0) return false;
    const double scaleX = pass.viewportWidth / static_cast<double>(pass.designSize.width);
    const double scaleY = pass.viewportHeight / static_cast<double>(pass.designSize.height);
    const double edges[4] = {pass.viewportX + std::min(c[0].x, c[1].x) * scaleX,
                             pass.viewportY + std::min(c[0].y, c[2].y) * scaleY,
                             pass.viewportX + std::max(c[0].x, c[1].x) * scaleX,
                             pass.viewportY + std::max(c[0].y, c[2].y) * scaleY};
    long whole[4];
    for (int i = 0; i < 4; ++i) {
        // On whole pixels the rectangle covers exactly the pixels whose centres it holds, as the box does.
        whole[i] = std::lround(edges[i]);
        if (std::abs(edges[i] - static_cast<double>(whole[i])) > 1e-3 || std::abs(edges[i]) > 1e6)
            return false;
    }
    if (whole[2] <= whole[0] || whole[3] <= whole[1]) return false;
    box[0] = static_cast<int>(whole[0]);
    box[1] = static_cast<int>(whole[1]);
    box[2] = static_cast<int>(whole[2] - whole[0]);
    box[3] = static_cast<int>(whole[3] - whole[1]);
    return true;
}

void GLRenderer::stencilFromScissor(Pass& pass) {
    for (std::size_t level = 0; level < pass.clips.size(); ++level) {
        Clip& clip = pass.clips[level];
        if (!clip.scissor) continue;
        // The stencil the mask would have left: this level's bit set inside the box only.
        clearStencilLevel(level, false);
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.box[0], clip.box[1], clip.box[2], clip.box[3]);
        glClearStencil(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        clip.scissor = false;
    }
}

void GLRenderer::beginClipContent() {
    Pass& pass = passes_.back();
    if (pass.clips.empty()) {
        log("GL renderer: clip content begun without a clip mask");
        return;
    }
    flush();
    Clip& clip = pass.clips.back();
    if (clip.heldBack) {
        clip.heldBack = false;
        clip.scissor = scissorBoxFor(clip, pass, clip.box);
        if (!clip.scissor) {
            clearStencilLevel(pass.clips.size() - 1, clip.inverted);
            applyClipState(pass);
            for (const Quad& quad : clip.mask)
                drawQuad(quad);
            flush();
        }
        clip.mask.clear();
    }
    pass.clips.back().content = true;
    applyClipState(pass);
}

void GLRenderer::endClip() {
    Pass& pass = passes_.back();
    if (pass.clips.empty()) {
        log("GL renderer: a clip ended that was never begun");
        return;
    }
    flush();
    // This level's stencil bit is left as it is; the next clip at this level clears it before use.
    pass.clips.pop_back();
    applyClipState(pass);
}

void GLRenderer::applyClipState(const Pass& pass) {
    std::size_t levels = std::min(pass.clips.size(), static_cast<std::size_t>(std::max(0, pass.stencilBits)));
    marking_ = levels > 0 && !pass.clips[levels - 1].content;
    const bool scissor = levels == 1 && pass.clips[0].scissor;
    if (scissor) {
        const int* box = pass.clips[0].box;
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (levels == 0 || scissor || (marking_ && pass.clips[levels - 1].heldBack)) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        useProgram(kNoThreshold);
        return;
    }
    const Clip& clip = pass.clips[levels - 1];
    GLuint bit = 1u << (levels - 1);
    glEnable(GL_STENCIL_TEST);
    if (!clip.content) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(bit);
        glStencilFunc(GL_NEVER, clip.inverted ? 0 : bit, bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        useProgram(clip.threshold < 1 ? clip.threshold : kNoThreshold);
    } else {
        // Inside only where this level's bit and every enclosing level's bit are set.
        GLuint levelAndBelow = (bit << 1) - 1;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(levelAndBelow), levelAndBelow);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        useProgram(kNoThreshold);
    }
}

void GLRenderer::applyPass(const Pass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
    glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    float width = pass.designSize.width > 0 ? pass.designSize.width : 1;
    float height = pass.designSize.height > 0 ? pass.designSize.height : 1;
    projection_[0] = 2 / width;
    projection_[1] = 2 / height;
    projection_[2] = projection_[3] = -1;
    applyClipState(pass);
}

void GLRenderer::useProgram(float threshold) {
    if (threshold == kNoThreshold) {
        painting_.use(projection_);
        return;
    }
    masking_.use(projection_);
    masking_.setThreshold(threshold);
}

}  // namespace engine
