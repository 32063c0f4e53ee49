/*
 * Renders single pictures in memory from a few lines of manifest text and checks their pixels by
 * counts, ranges and comparisons, not against stored images. The longer render() builds the text,
 * the shorter one sends it through parseManifest() and renderPlaceholder(), and the tests read the
 * result with pixelAt(). Where a caption matters, a test renders the same picture with and without
 * its label, and difference() gives the box the label occupies. The tests share no state and write
 * no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/placeholders/Manifest.h"
#include "tools/placeholders/Placeholder.h"

using namespace placeholders;

namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Pixels are four bytes each, in rows: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
// 3) * 4 = 92. Nothing checks the range, so callers stay within the picture's size.
Rgba pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The picture one manifest line (after its style rules) stands for.
engine::Image render(const std::string& manifest) {
    Manifest parsed = parseManifest(manifest);
    // The message reads errors[0] only when the expectation fails, which is when the list has an
    // element.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    EXPECT_EQ(parsed.entries.size(), 1u);
    // The expectations above do not stop the function, so a manifest without an entry has to yield
    // an empty image here instead of indexing an empty list.
    return parsed.entries.empty() ? engine::Image{} : renderPlaceholder(parsed.entries[0]);
}

// The rule "style *" on the first line matches whatever path follows, so the caller's kind applies
// to the one picture on the second line.
engine::Image render(const std::string& kind, const std::string& path, int width, int height,
                     const std::string& colour, const std::string& label) {
    return render("style * | " + kind + "\n" + path + " | " + std::to_string(width) + " x " +
                  std::to_string(height) + " | " + colour + " | " + label + "\n");
}

struct Box {
    int x0, y0, x1, y1;  // x1, y1 inclusive; x1 < 0 when empty
};

// Where two renderings of one size differ: what a label adds to a picture.
Box difference(const engine::Image& a, const engine::Image& b) {
    // Starts inside out, so the first differing pixel sets all four sides through min and max, and
    // x1 stays -1 when nothing differs. The loops run over a's size and read b at the same places,
    // so both pictures must have the same size.
    Box box{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (pixelAt(a, x, y) == pixelAt(b, x, y)) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        }
    }
    return box;
}

TEST(Kinds, SurfacesAreOpaqueAndQuietWithTheirLabelSmallInACorner) {
    for (const char* kind : {"surface", "stripes", "bricks", "gradient", "panel"}) {
        SCOPED_TRACE(kind);
        // The same colour as "#5A6E3A" below; change them together.
        const Rgba fill{0x5A, 0x6E, 0x3A, 255};
        engine::Image labelled = render(kind, "BG/ground.png", 640, 330, "#5A6E3A", "ground");
        engine::Image bare = render(kind, "BG/ground.png", 640, 330, "#5A6E3A", "");
        ASSERT_EQ(labelled.width, 640);
        ASSERT_EQ(labelled.height, 330);

        int quiet = 0, opaque = 0;
        for (int y = 0; y < bare.height; ++y) {
            for (int x = 0; x < bare.width; ++x) {
                Rgba p = pixelAt(bare, x, y);
                opaque += p.a == 255;
                // The comparison binds last: the three channel differences are summed, compared
                // with 64, and the resulting 0 or 1 is added. A pixel 20 off in each channel (60)
                // counts as quiet, one 22 off (66) does not.
                quiet += std::abs(p.r - fill.r) + std::abs(p.g - fill.g) + std::abs(p.b - fill.b) <= 64;
            }
        }
        // A panel's rounded corners are the only clear pixels.
        EXPECT_GT(opaque, 640 * 330 * 99 / 100);
        EXPECT_GT(quiet, 640 * 330 * 95 / 100) << "most of the surface is near its colour";

        Box caption = difference(labelled, bare);
        // Has to stop the test: without a label the box keeps its inside-out start values, and the
        // position checks below would mean nothing.
        ASSERT_GE(caption.x1, 0) << "the label is drawn";
        EXPECT_LT(caption.x0, 20);
        EXPECT_LT(caption.x1, 60);
        EXPECT_GT(caption.y0, 330 - 24);
        EXPECT_LE(caption.y1 - caption.y0 + 1, 9) << "a few pixels high";
    }
}

TEST(Kinds, PlatesFitTheirCaptionReadablyInsideAndAreClearAtTheCorners) {
    struct Case {
        int width, height;
        const char* label;
    };
    const Case cases[] = {
        {80, 80, "RECORD"}, {220, 30, "KILL CHANCE"},   {768, 400, "LOCKED"},
        {56, 80, ">"},      {120, 40, "UNDER POWERED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Image labelled = render("plate", "UI/btn.png", c.width, c.height, "#3A5A7A", c.label);
        engine::Image bare = render("plate", "UI/btn.png", c.width, c.height, "#3A5A7A", "");
        // Only the first element names std::pair; the braced ones take their type from it.
        for (auto [x, y] :
             {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_EQ(pixelAt(bare, x, y).a, 0) << x << "," << y;
        EXPECT_EQ(pixelAt(bare, c.width / 2, c.height / 2), (Rgba{0x3A, 0x5A, 0x7A, 255}));

        Box caption = difference(labelled, bare);
        ASSERT_GE(caption.x1, 0) << "the caption is drawn";
        const int height = caption.y1 - caption.y0 + 1;
        EXPECT_GE(height, 5) << "readable";
        // The limit follows the plate until it is 56 high: a plate 30 high allows 15 rows, one 400
        // high still only 28.
        EXPECT_LE(height, std::min(c.height / 2, 28)) << "a caption, not a poster";
        EXPECT_GE(caption.x0, 2);
        EXPECT_LE(caption.x1, c.width - 3);
        // Compares the free columns on the left with those on the right. An odd remainder cannot
        // be split evenly, so one pixel of difference is allowed: on a plate 80 wide, a caption
        // from 20 to 58 leaves 20 and 21.
        EXPECT_NEAR(caption.x0, c.width - 1 - caption.x1, 1) << "centred";
        EXPECT_NEAR(caption.y0, c.height - 1 - caption.y1, 1) << "centred";
    }
}

// A window whose question or title exists only in its picture: the words must read, above what
// the screen sets on the window's lower part (its buttons).
TEST(Kinds, ASignCarriesItsWordsReadablyAcrossItsTop) {
    engine::Image labelled =
        render("sign", "UI/menu_rate_us.png", 480, 420, "#14283C", "ENJOYING THE BATTLE?");
    engine::Image bare = render("sign", "UI/menu_rate_us.png", 480, 420, "#14283C", "");
    EXPECT_EQ(pixelAt(bare, 0, 0).a, 0) << "rounded like a panel";

    Box caption = difference(labelled, bare);
    ASSERT_GE(caption.x1, 0) << "the words are drawn";
    EXPECT_GE(caption.y1 - caption.y0 + 1, 12) << "readable across the window";
    // 420 / 4 is 105, so the last row of the words must lie above row 105.
    EXPECT_LT(caption.y1, 420 / 4) << "in the top part";
    EXPECT_NEAR(caption.x0, 480 - 1 - caption.x1, 1) << "centred";
}

TEST(Kinds, SpritesAreShapesInTheirColourOnAClearPicture) {
    struct Case {
        const char* kind;
        int width, height;
    };
    const Case cases[] = {
        {"monster", 260, 240}, {"monster", 76, 76},     {"soldier", 36, 52},  {"hero", 180, 220},
        {"base", 44, 44},      {"base", 400, 260},      {"fireball", 56, 84}, {"rocket", 24, 64},
        {"god", 300, 360},     {"assistant", 240, 380}, {"key", 300, 300},    {"finger", 80, 100},
        {"glow", 160, 160},    {"shadow", 260, 60},     {"ring", 96, 96},
    };
    for (const Case& c : cases) {
        for (const char* colour : {"#7A4FA0", "#7A4FA080"}) {
            SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.width) + " " + colour);
            // "#7A4FA0" has seven characters, so index 7 is its terminating zero and the colour is
            // opaque; in "#7A4FA080" index 7 is '8', the first digit of the alpha.
            const int alpha = colour[7] ? 0x80 : 255;
            engine::Image image = render(c.kind, "sprite.png", c.width, c.height, colour, "caption");
            ASSERT_EQ(image.width, c.width);
            ASSERT_EQ(image.height, c.height);
            for (auto [x, y] :
                 {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
                EXPECT_EQ(pixelAt(image, x, y).a, 0) << "corner " << x << "," << y;

            // Three measures of one picture: pixels that are not fully clear, pixels in exactly
            // the asked colour and alpha, and the strongest alpha found. For the 260 x 60 shadow
            // (area 15600) this asks for more than 1950 shown, fewer than 14820 shown, and more
            // than 312 in the exact colour.
            int shown = 0, inColour = 0, highest = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    Rgba p = pixelAt(image, x, y);
                    shown += p.a > 0;
                    inColour += p == Rgba{0x7A, 0x4F, 0xA0, alpha};
                    highest = std::max(highest, p.a);
                }
            }
            const int area = c.width * c.height;
            EXPECT_GT(shown, area / 8);
            EXPECT_LT(shown, area * 95 / 100) << "a shape, not a box";
            EXPECT_GT(inColour, area / 50) << "its body is in its colour";
            // Drawn whole and then made translucent: overlapping parts never add up.
            EXPECT_EQ(highest, alpha);
        }
    }
}

TEST(Kinds, AWalksFramesStepAndItsIdleFramesBreathe) {
    for (const char* path : {"Char/0_walk0", "Boss/monster01_walk0", "Boss/monster02_idle0"}) {
        SCOPED_TRACE(path);
        const char* kind = path[0] == 'C' ? "soldier" : "monster";
        // The three calls differ only in the file name, such as Char/0_walk01.png and
        // Char/0_walk02.png, so the step of the animation has to come from the path. Neighbouring
        // frames are compared; the first and third may be equal.
        engine::Image one = render(kind, std::string(path) + "1.png", 120, 120, "#3A7A3A", "");
        engine::Image two = render(kind, std::string(path) + "2.png", 120, 120, "#3A7A3A", "");
        engine::Image three = render(kind, std::string(path) + "3.png", 120, 120, "#3A7A3A", "");
        EXPECT_NE(one.pixels, two.pixels);
        EXPECT_NE(two.pixels, three.pixels);
    }
}

// Whether the picture's last quarter of rows (columns) followed by its first quarter is found
// inside it too: a picture the game repeats shows no seam.
bool tiles(const engine::Image& image, bool down) {
    const int length = down ? image.height : image.width;
    // Each line is a row when looking down and a column when looking across, so the search below
    // is the same for both directions.
    std::vector<std::vector<Rgba>> lines(length);
    for (int i = 0; i < length; ++i) {
        for (int j = 0; j < (down ? image.width : image.height); ++j)
            lines[i].push_back(down ? pixelAt(image, j, i) : pixelAt(image, i, j));
    }
    // For 330 rows a quarter is 82: the seam is rows 248 to 329 followed by rows 0 to 81, 164 rows
    // as they meet when the picture is repeated.
    const int quarter = length / 4;
    std::vector<std::vector<Rgba>> seam(lines.end() - quarter, lines.end());
    seam.insert(seam.end(), lines.begin(), lines.begin() + quarter);
    // The bound keeps the whole seam within the lines, as std::equal does not check the second
    // range: with 330 rows the last start is 330 - 164 = 166.
    for (int i = 0; i + 2 * quarter <= length; ++i) {
        if (std::equal(seam.begin(), seam.end(), lines.begin() + i)) return true;
    }
    return false;
}

TEST(Kinds, TheGroundAndTheWallsTileWithoutASeam) {
    EXPECT_TRUE(tiles(render("stripes", "BG/ground_loop.png", 640, 330, "#5A6E3A", ""), true));
    // Two widths, so that the bricks have to fit the picture's width and not just one lucky size.
    for (int width : {300, 640}) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(tiles(render("bricks", "BG/wall.png", width, 60, "#6E6450", ""), false));
    }
}

TEST(Kinds, ABeamIsTheSameOnEveryRowSoItsMiddlePieceRepeats) {
    engine::Image beam = render("beam", "beam_mid.png", 80, 175, "#60D0FFC0", "");
    // Row 0 is the reference for the other rows, which is why the two checks after the loop need
    // to look at row 0 only.
    for (int y = 1; y < beam.height; ++y) {
        for (int x = 0; x < beam.width; ++x)
            ASSERT_EQ(pixelAt(beam, x, y), pixelAt(beam, x, 0)) << x << "," << y;
    }
    EXPECT_LT(pixelAt(beam, 0, 0).a, 16) << "soft at its sides";
    // Column 40 is the middle of the 80, where the beam has the full alpha of its colour.
    EXPECT_EQ(pixelAt(beam, 40, 0).a, 0xC0);
}

}  // namespace
