#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"

namespace engine {

// Glyph bitmaps packed in shelves onto pages of one texture each: white RGB with the coverage in
// alpha, so a quad's colour tints the ink. Pages never change size, so a glyph's rect stays valid
// for the life of the atlas; a full page starts another one.
class FontAtlas {
public:
    struct Slot {
        Texture2D* texture = nullptr;
        Rect rect;  // in texture pixels, y down from the top row
    };

    explicit FontAtlas(int pageSize = 512);

    // Copies a coverage bitmap (one byte per pixel, rows `pitch` bytes apart, top row first).
    Slot add(int width, int height, const uint8_t* coverage, int pitch);
    // Hands pages changed since the last flush to their textures, so renderers upload them once.
    void flush();
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        RefPtr<Texture2D> texture;
        Image image;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        bool dirty = false;
    };

    Page& pageFor(int width, int height, int& x, int& y);
    Page& newPage(int width, int height);

    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace engine
