/*
 * Hands out places in shared textures and fills them. place() tries the pages in order, making
 * each taller before moving on and adding a page last; write() uploads the pixels to the place
 * found, and release() gives the box back. A Slot holds the picture's own rectangle while the
 * packer deals in boxes one texel larger on every side, so place, write and release convert
 * between the two by kBorder. A page that grows gets another texture name and inverse height, but
 * slots stay valid because they are in texels.
 */
#include "engine/render/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLTextureParameters.h"

namespace engine {
namespace {
// Texels repeated around each picture.
constexpr int kBorder = 1;
// Sampled at its middle, a white block this wide reads white whatever the filtering.
constexpr int kWhiteSide = 4;
// A new page's height: a first screen's few small pictures; it doubles as more come.
constexpr int kFirstPageHeight = 128;

// Leaves the new texture bound, which addPage's white upload and grow's copy both rely on. With
// null data the texels are undefined until written.
GLuint makePageTexture(int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    setTextureParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return name;
}

void clearGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
        // Errors left from earlier calls are not this page's.
    }
}
}  // namespace

TextureAtlas::TextureAtlas(int pageSize, std::function<void(int page)> beforeGrow)
    : pageSize_(pageSize),
      inverseWidth_(1.0f / static_cast<float>(pageSize)),
      beforeGrow_(std::move(beforeGrow)) {}

// The middle is kept in texels, so growth needs no update here: y = 2 gives 2/128 on a new page
// and 2/256 once it has doubled.
Vec2 TextureAtlas::white(int page) const {
    const Page& p = pages_[static_cast<std::size_t>(page)];
    return {p.white.x * inverseWidth(), p.white.y * p.inverseHeight};
}

TextureAtlas::~TextureAtlas() {
    for (const Page& page : pages_) {
        GLuint name = page.texture;
        glDeleteTextures(1, &name);
    }
}

// Both limits count the border. For a 1024 page the area limit is 32768 texels: 126 x 254 becomes
// 128 x 256 and just passes, 127 x 254 becomes 129 x 256 and does not. The sums are 64-bit so that
// large sizes cannot overflow.
bool TextureAtlas::accepts(int width, int height) const {
    const long long side = pageSize_ / 2;
    const long long w = width + 2LL * kBorder, h = height + 2LL * kBorder;
    return width > 0 && height > 0 && w <= side && h <= side &&
           w * h <= static_cast<long long>(pageSize_) * pageSize_ / 32;
}

// One failure is remembered in pageFailed_, so later calls return at once instead of asking GL and
// logging again.
bool TextureAtlas::addPage() {
    if (pageFailed_) return false;
    clearGlErrors();
    const int height = std::min(kFirstPageHeight, pageSize_);
    GLuint name = makePageTexture(pageSize_, height);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("GL renderer: a %d px texture page cannot be made (GL error 0x%x); small pictures keep "
            "textures of their own",
            pageSize_, error);
        glDeleteTextures(1, &name);
        pageFailed_ = true;
        return false;
    }
    Page page{name, ShelfPacker(pageSize_, height), {}, 1.0f / static_cast<float>(height)};
    std::optional<ShelfPacker::Box> block = page.packer.allocate(kWhiteSide, kWhiteSide);
    const std::vector<uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, block->x, block->y, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
    page.white = {static_cast<float>(block->x) + kWhiteSide / 2.0f,
                  static_cast<float>(block->y) + kWhiteSide / 2.0f};
    pages_.push_back(std::move(page));
    return true;
}

bool TextureAtlas::place(int width, int height, Slot& slot) {
    if (slot.placed() && slot.width == width && slot.height == height) return true;
    // Freed before the size check, so a refused picture leaves an empty slot and an accepted one
    // may reuse the space.
    release(slot);
    if (!accepts(width, height)) return false;
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    // Pages fill in turn, each growing to its full height before the next one starts.
    for (std::size_t page = 0; page <= pages_.size(); ++page) {
        // An index one past the last page means that none had room.
        if (page == pages_.size() && !addPage()) return false;
        do {
            if (auto box = pages_[page].packer.allocate(w, h)) {
                // The box includes the border, the slot does not: a 10 x 10 picture given the 12 x
                // 12 box at (4, 0) gets the slot at (5, 1).
                slot = {static_cast<int>(page), box->x + kBorder, box->y + kBorder, width, height};
                return true;
            }
        } while (grow(page));
    }
    return false;
}

bool TextureAtlas::grow(std::size_t index) {
    Page& page = pages_[index];
    const int height = page.packer.height();
    if (!page.grows || height >= pageSize_) return false;
    // Runs while the page still has its old texture and inverse height, so quads gathered against
    // those can still be drawn correctly.
    if (beforeGrow_) beforeGrow_(static_cast<int>(index));
    const int taller = std::min(height * 2, pageSize_);
    clearGlErrors();
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
    // This binds the taller texture while the old one is attached to the reader framebuffer, so
    // the copy below goes from old to new, texel for texel.
    GLuint name = makePageTexture(pageSize_, taller);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pageSize_, height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &reader);
    if (GLenum error = glGetError(); !readable || error != GL_NO_ERROR) {
        log("GL renderer: a texture page cannot grow to %d px (GL error 0x%x); the next pictures go on "
            "another page",
            taller, error);
        glDeleteTextures(1, &name);
        // The page keeps its old texture and pictures; clearing the flag stops further attempts to
        // grow it.
        page.grows = false;
        return false;
    }
    GLuint old = page.texture;
    glDeleteTextures(1, &old);
    page.texture = name;
    page.packer.grow(taller);
    page.inverseHeight = 1.0f / static_cast<float>(taller);
    return true;
}

void TextureAtlas::write(const Slot& slot, const Image& image) {
    const int w = slot.width + 2 * kBorder, h = slot.height + 2 * kBorder;
    const std::size_t sourceRow = static_cast<std::size_t>(slot.width) * 4;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> framed(row * h);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the first and last rows: for a picture 2 high, framed rows 0 to 3 take
        // source rows 0, 0, 1, 1. The side texels copied below then fill the corners too.
        const int from = std::clamp(y - kBorder, 0, slot.height - 1);
        const uint8_t* source = image.pixels.data() + sourceRow * static_cast<std::size_t>(from);
        uint8_t* target = framed.data() + row * static_cast<std::size_t>(y);
        std::memcpy(target + kBorder * 4, source, sourceRow);
        for (int x = 0; x < kBorder; ++x) {
            std::memcpy(target + x * 4, source, 4);
            std::memcpy(target + row - (x + 1) * 4, source + sourceRow - 4, 4);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture(slot.page));
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - kBorder, slot.y - kBorder, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    framed.data());
}

// Rebuilds the bordered box that place() was given. Resetting the slot makes a second release do
// nothing.
void TextureAtlas::release(Slot& slot) {
    if (!slot.placed()) return;
    pages_[static_cast<std::size_t>(slot.page)].packer.release(
        {slot.x - kBorder, slot.y - kBorder, slot.width + 2 * kBorder, slot.height + 2 * kBorder});
    slot = Slot{};
}

}  // namespace engine
