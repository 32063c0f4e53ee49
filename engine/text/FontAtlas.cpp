/*
 * Packs glyph coverage bitmaps into RGBA pages, left to right along shelves that stack downwards.
 * add() asks pageFor() for a spot, which wraps to a new shelf or has newPage() start a page, then
 * writes the ink into the page's image and marks it dirty. flush() passes the dirty pages to their
 * textures, so it has to follow a batch of adds.
 */
#include "engine/text/FontAtlas.h"

#include <algorithm>

namespace engine {
namespace {
// Empty texels between glyphs keep filtered samples from bleeding into a neighbour.
constexpr int kPadding = 1;
}  // namespace

FontAtlas::FontAtlas(int pageSize) : pageSize_(std::max(pageSize, 16)) {}

FontAtlas::Page& FontAtlas::newPage(int width, int height) {
    Page page;
    // An outsized glyph (a huge font size) gets a page of its own that fits it.
    page.image.width = std::max(pageSize_, width + 2 * kPadding);
    page.image.height = std::max(pageSize_, height + 2 * kPadding);
    page.image.pixels.resize(static_cast<std::size_t>(page.image.width) * page.image.height * 4);
    // Transparent white, so filtering at a glyph's edge fades the alpha and never darkens the ink.
    for (std::size_t i = 0; i < page.image.pixels.size(); i += 4) {
        page.image.pixels[i] = page.image.pixels[i + 1] = page.image.pixels[i + 2] = 255;
    }
    page.texture = Texture2D::createWithImage(page.image);
    page.shelfX = page.shelfY = kPadding;
    pages_.push_back(std::move(page));
    // The reference lasts only until the next push_back, which may move the pages; slots hold the
    // texture pointer instead, which such a move leaves alone.
    return pages_.back();
}

FontAtlas::Page& FontAtlas::pageFor(int width, int height, int& x, int& y) {
    if (!pages_.empty()) {
        Page& page = pages_.back();
        // On a 512 wide page with shelfX at 500, a glyph 12 wide needs 500 + 12 + 1 = 513, so it
        // wraps, and the new shelf starts one empty texel below the tallest glyph of the old one.
        if (page.shelfX + width + kPadding > page.image.width) {
            page.shelfY += page.shelfHeight + kPadding;
            page.shelfX = kPadding;
            page.shelfHeight = 0;
        }
        if (page.shelfX + width + kPadding <= page.image.width &&
            page.shelfY + height + kPadding <= page.image.height) {
            x = page.shelfX;
            y = page.shelfY;
            return page;
        }
    }
    Page& page = newPage(width, height);
    x = page.shelfX;
    y = page.shelfY;
    return page;
}

FontAtlas::Slot FontAtlas::add(int width, int height, const uint8_t* coverage, int pitch) {
    if (width <= 0 || height <= 0 || !coverage) return {};
    int x = 0, y = 0;
    Page& page = pageFor(width, height, x, y);
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        uint8_t* target =
            page.image.pixels.data() + (static_cast<std::size_t>(y + row) * page.image.width + x) * 4;
        // Only alpha is written; the white RGB from newPage() stays.
        for (int column = 0; column < width; ++column)
            target[column * 4 + 3] = source[column];
    }
    page.shelfX = x + width + kPadding;
    page.shelfHeight = std::max(page.shelfHeight, height);
    page.dirty = true;
    return {page.texture.get(), Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                     static_cast<float>(height)}};
}

void FontAtlas::flush() {
    for (Page& page : pages_) {
        if (!page.dirty) continue;
        page.texture->updateImage(page.image);
        page.dirty = false;
    }
}

}  // namespace engine
