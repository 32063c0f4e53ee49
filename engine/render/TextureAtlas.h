#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

// Small pictures share square GL texture pages, so quads of different pictures draw in one call.
// Each picture sits in its slot with its edge texels repeated once around it: linear filtering at
// the picture's edge then reads the picture, as clamping to the edge of a texture of its own would,
// and never a neighbour. Every page also holds a block of white for untextured quads. Needs a
// current GL context for its whole life.
class TextureAtlas {
public:
    // Where a picture sits: its top-left texel in the page, y down as the image's rows go.
    struct Slot {
        int page = -1;
        int x = 0, y = 0, width = 0, height = 0;
        bool placed() const { return page >= 0; }
    };

    explicit TextureAtlas(int pageSize);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Pictures above a sixteenth of a page's area, or half its side, keep a texture of their own: a
    // few of them would fill a page.
    bool accepts(int width, int height) const;
    // Makes `slot` fit a picture of this size: the same place when the size is unchanged, else a
    // new one (the old one is freed). False, with the slot freed, when no page has room and no new
    // page can be made.
    bool place(int width, int height, Slot& slot);
    // Copies the picture, of the slot's size, into the slot.
    void write(const Slot& slot, const Image& image);
    void release(Slot& slot);
    // Makes the first page when there is none yet; false when it cannot be made.
    bool ensurePage() { return !pages_.empty() || addPage(); }

    unsigned texture(int page) const { return pages_[static_cast<std::size_t>(page)].texture; }
    // Texture coordinates of the middle of the page's white block.
    Vec2 white(int page) const { return pages_[static_cast<std::size_t>(page)].white; }
    int pageSize() const { return pageSize_; }
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        unsigned texture = 0;
        ShelfPacker packer;
        Vec2 white;
    };

    bool addPage();

    int pageSize_;
    std::vector<Page> pages_;
    bool pageFailed_ = false;
};

}  // namespace engine
