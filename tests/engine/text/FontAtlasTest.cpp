/*
 * Checks how the font atlas places glyph bitmaps on texture pages and when their pixels reach the
 * texture. Glyphs go in through add(), which returns a texture and a rectangle at once, but the
 * page's image shows the ink after flush(). The tests read the image's alpha and the texture's
 * version counter to tell the two stages apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"
#include "engine/text/FontAtlas.h"

using namespace engine;

namespace {

uint8_t alphaAt(const Texture2D* texture, int x, int y) {
    const Image* image = texture->getImage();
    // Pixels are four bytes each in row order, with alpha as the fourth.
    return image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4 + 3];
}

TEST(FontAtlas, PacksGlyphsApartAndUploadsOnFlush) {
    FontAtlas atlas(34);
    std::vector<uint8_t> ink(10 * 10, 200);
    std::vector<FontAtlas::Slot> slots;
    for (int i = 0; i < 12; ++i)
        slots.push_back(atlas.add(10, 10, ink.data(), 10));
    // Nine 10 x 10 glyphs fit a 34 x 34 page with their padding; the rest go on a second page.
    EXPECT_EQ(atlas.pageCount(), 2u);
    for (std::size_t a = 0; a < slots.size(); ++a) {
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
            if (slots[a].texture != slots[b].texture) continue;
            Rect ra = slots[a].rect, rb = slots[b].rect;
            // The comparisons are strict, so two glyphs that merely share an edge fail; there has
            // to be a gap between them.
            bool apart = ra.getMaxX() < rb.getMinX() || rb.getMaxX() < ra.getMinX() ||
                         ra.getMaxY() < rb.getMinY() || rb.getMaxY() < ra.getMinY();
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }

    Texture2D* page = slots[0].texture;
    const unsigned before = page->getVersion();
    EXPECT_EQ(alphaAt(page, 1, 1), 0);  // not uploaded yet
    atlas.flush();
    EXPECT_EQ(page->getVersion(), before + 1);
    EXPECT_EQ(
        alphaAt(page, static_cast<int>(slots[0].rect.getMinX()), static_cast<int>(slots[0].rect.getMinY())),
        200);
    EXPECT_EQ(page->getImage()->pixels[0], 255);  // white even where there is no ink
    atlas.flush();
    EXPECT_EQ(page->getVersion(), before + 1);  // nothing new, nothing uploaded
    AutoreleasePool::instance().drain();
}

// A glyph larger than the page size given to the atlas is still stored, on a page at least 40 x 30
// here, while one with no width gets a null texture.
TEST(FontAtlas, AnOutsizedGlyphGetsAPageThatFitsIt) {
    FontAtlas atlas(16);
    std::vector<uint8_t> ink(40 * 30, 255);
    FontAtlas::Slot slot = atlas.add(40, 30, ink.data(), 40);
    ASSERT_NE(slot.texture, nullptr);
    EXPECT_GE(slot.texture->getPixelsWide(), 40);
    EXPECT_GE(slot.texture->getPixelsHigh(), 30);
    EXPECT_EQ(atlas.add(0, 5, ink.data(), 0).texture, nullptr);  // nothing to store
    AutoreleasePool::instance().drain();
}

}  // namespace
