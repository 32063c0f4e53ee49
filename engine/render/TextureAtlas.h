#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

// Small pictures share GL texture pages, so quads of different pictures draw in one call. A page is
// as wide as the page size and starts short, doubling its height as it fills up to a square: a
// page's memory, and the time the driver takes to make it, follow what it holds.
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

    // `beforeGrow` runs before a page is made taller, which gives it another texture and changes
    // its texture coordinates.
    TextureAtlas(int pageSize, std::function<void(int page)> beforeGrow);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Pictures above a thirty-second of a page's area, or half its side, keep a texture of their own:
    // a few of them would fill a page, and a screen's backgrounds, drawn first and once, lose
    // nothing by it.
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
    Vec2 white(int page) const;
    // Texture coordinates are texels times these.
    float inverseWidth() const { return inverseWidth_; }
    float inverseHeight(int page) const { return pages_[static_cast<std::size_t>(page)].inverseHeight; }
    int pageSize() const { return pageSize_; }
    int pageHeight(int page) const { return pages_[static_cast<std::size_t>(page)].packer.height(); }
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        unsigned texture = 0;
        ShelfPacker packer;
        Vec2 white;  // in texels
        float inverseHeight = 1;
        bool grows = true;
    };

    bool addPage();
    // Doubles the page's height, keeping its pixels; false when it is square or GL refuses.
    bool grow(std::size_t page);

    int pageSize_;
    float inverseWidth_;
    std::function<void(int page)> beforeGrow_;
    std::vector<Page> pages_;
    bool pageFailed_ = false;
};

}  // namespace engine
