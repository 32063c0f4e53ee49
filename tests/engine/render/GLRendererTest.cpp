/*
 * Renders small scenes into an off-screen frame, reads the pixels back and compares them with
 * colours worked out by hand. The fixture opens a 640 x 960 frame with atlas packing before each
 * of its tests; a test that needs another size or packing calls open again, which replaces both
 * driver and renderer, so director settings have to come after it. draw starts a new scene and
 * runs one frame, while redraw runs one more frame of the same scene. Pixel positions count from
 * the bottom-left. The HeadlessSurface tests do without the fixture and create their surfaces
 * themselves.
 */
#include <gtest/gtest.h>

#include "GLSceneTest.h"
#include "engine/core/View.h"

using namespace engine;
using namespace render_test;

namespace {

using GLRenderer_ = GLSceneTest;

// One sprite drawn over a cleared frame. The clear colours used are opaque, so the expected alpha
// stays 255 whatever the sprite's opacity.
struct TintCase {
    const char* name;
    Color4B clear;
    Color3B tint;
    uint8_t opacity;
    Color4B expected;  // straight alpha over the clear colour
};

TEST_F(GLRenderer_, DrawsATintedSpriteAtItsPlaceAndOpacity) {
    // Each channel is source * opacity / 255 plus background * (255 - opacity) / 255. Orange (255,
    // 128, 0) at 128 over blue gives red 128, green 128 * 128 / 255 = 64 and blue 255 * 127 / 255
    // = 127.
    const TintCase cases[] = {
        {"opaque white", kBlack, Color3B::WHITE, 255, {255, 255, 255, 255}},
        {"red tint", kBlack, Color3B::RED, 255, kRed},
        {"half opaque orange over blue", kBlue, {255, 128, 0}, 128, {128, 64, 127, 255}},
        {"nearly transparent", kGreen, Color3B::WHITE, 26, {26, 255, 26, 255}},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        driver().director()->setClearColor(c.clear);
        auto* scene = Scene::create();
        // A white texture leaves the tint unchanged when the two are multiplied, so the expected
        // colours follow from tint and opacity alone.
        auto* sprite = Sprite::createWithTexture(solidTexture(20, 10, Color4B::WHITE));
        sprite->setPosition(110, 205);  // anchor in the middle: covers x 100..120, y 200..210
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        Image frame = draw(scene);
        // readFrame reports a failed read without ending the test, and pixelAt does not check its
        // index, so this has to stop the test before an empty image is looked at.
        ASSERT_EQ(frame.width, 640);
        EXPECT_TRUE(near(pixelAt(frame, 100, 200), c.expected));
        EXPECT_TRUE(near(pixelAt(frame, 119, 209), c.expected));
        // One pixel beyond each edge, left, right, below and above. Together with the two corner
        // pixels checked before, this catches a sprite that is shifted or a pixel too large.
        for (auto [x, y] : {std::pair{99, 205}, {120, 205}, {110, 199}, {110, 210}})
            EXPECT_TRUE(near(pixelAt(frame, x, y), c.clear)) << x << ", " << y;
    }
}

struct ViewportCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Rect expectedPixels;  // where design rect (0, 0, 100, 50) lands, from the bottom-left
};

TEST_F(GLRenderer_, MapsTheDesignAreaOntoTheViewport) {
    // SHOW_ALL scales by the smaller ratio and centres the result. For 800 x 960 that is min(800 /
    // 640, 960 / 960) = 1, leaving 160 spare pixels, 80 on each side; for 640 x 1000 the 40 spare
    // rows become 20 below and 20 above. The FIXED_WIDTH frames keep the design's proportions, so
    // they have no bars.
    const ViewportCase cases[] = {
        {"same size", {640, 960}, ResolutionPolicy::FIXED_WIDTH, {0, 0, 100, 50}},
        {"half size", {320, 480}, ResolutionPolicy::FIXED_WIDTH, {0, 0, 50, 25}},
        {"letterboxed sideways", {800, 960}, ResolutionPolicy::SHOW_ALL, {80, 0, 100, 50}},
        {"letterboxed top and bottom", {640, 1000}, ResolutionPolicy::SHOW_ALL, {0, 20, 100, 50}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(c.frame));
        // A skip inside open returns from open only, and by then the old driver is gone. Without
        // this return the next line would use a null driver.
        if (IsSkipped()) return;
        driver().director()->getView()->setDesignResolutionSize(640, 960, c.policy);
        driver().director()->setClearColor(kBlue);
        auto* scene = Scene::create();
        scene->addChild(colourRect({0, 0, 100, 50}, kRed));
        Image frame = draw(scene);
        ASSERT_EQ(frame.width, static_cast<int>(c.frame.width));
        ASSERT_EQ(frame.height, static_cast<int>(c.frame.height));
        const Rect& r = c.expectedPixels;
        int x0 = static_cast<int>(r.getMinX()), y0 = static_cast<int>(r.getMinY());
        // The maximum edges are exclusive, so the last covered pixel is one less: {80, 0, 100, 50}
        // covers x 80 to 179 and y 0 to 49, and pixels 180 and 50 must already show the clear
        // colour.
        int x1 = static_cast<int>(r.getMaxX()) - 1, y1 = static_cast<int>(r.getMaxY()) - 1;
        EXPECT_TRUE(near(pixelAt(frame, x0, y0), kRed));
        EXPECT_TRUE(near(pixelAt(frame, x1, y1), kRed));
        EXPECT_TRUE(near(pixelAt(frame, x1 + 1, y0), kBlue));
        EXPECT_TRUE(near(pixelAt(frame, x0, y1 + 1), kBlue));
        // Letterbox bars are cleared too.
        if (x0 > 0) {
            // Looked at only when there is a bar on the left, since x0 - 1 would otherwise be -1,
            // outside the image.
            EXPECT_TRUE(near(pixelAt(frame, x0 - 1, y0), kBlue));
        }
        if (y0 > 0) {
            EXPECT_TRUE(near(pixelAt(frame, x0, y0 - 1), kBlue));
        }
    }
}

struct TurnCase {
    const char* name;
    // In degrees, positive clockwise.
    float rotation;
    float scaleX, scaleY;
    bool flipX, flipY;
    // What shows in the top-left, top-right, bottom-left and bottom-right quarters on screen.
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

// Mirroring applies before the turn. The mirrored picture has green and red above yellow and blue;
// a quarter turn clockwise then brings the bottom-left yellow to the top-left and the top-left
// green to the top-right, which gives yellow, green, blue, red. Flipping and a negative scale must
// give the same picture.
TEST_F(GLRenderer_, RotatesAndMirrorsSprites) {
    // The picture: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    const TurnCase cases[] = {
        {"upright", 0, 1, 1, false, false, kRed, kGreen, kBlue, kYellow},
        {"quarter turn clockwise", 90, 1, 1, false, false, kBlue, kRed, kYellow, kGreen},
        {"half turn", 180, 1, 1, false, false, kYellow, kBlue, kGreen, kRed},
        {"mirrored by scale x -1", 0, -1, 1, false, false, kGreen, kRed, kYellow, kBlue},
        {"mirrored by scale y -1", 0, 1, -1, false, false, kBlue, kYellow, kRed, kGreen},
        {"flipped x", 0, 1, 1, true, false, kGreen, kRed, kYellow, kBlue},
        {"flipped y", 0, 1, 1, false, true, kBlue, kYellow, kRed, kGreen},
        {"quarter turn of a mirror", 90, -1, 1, false, false, kYellow, kGreen, kBlue, kRed},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = Scene::create();
        auto* sprite = Sprite::createWithTexture(
            Texture2D::createWithImage(blocks(40, 40, {{kRed, kGreen}, {kBlue, kYellow}})));
        sprite->setPosition(320, 480);
        sprite->setRotation(c.rotation);
        // Doubling the 40 x 40 picture makes it cover x 280 to 360 and y 440 to 520. The pixels
        // read below lie 20 from the centre on both axes, in the middle of each quarter and far
        // from the seams where filtering mixes colours.
        sprite->setScale(c.scaleX * 2, c.scaleY * 2);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene->addChild(sprite);
        Image frame = draw(scene);
        EXPECT_TRUE(near(pixelAt(frame, 300, 500), c.topLeft)) << "top-left";
        EXPECT_TRUE(near(pixelAt(frame, 340, 500), c.topRight)) << "top-right";
        EXPECT_TRUE(near(pixelAt(frame, 300, 460), c.bottomLeft)) << "bottom-left";
        EXPECT_TRUE(near(pixelAt(frame, 340, 460), c.bottomRight)) << "bottom-right";
        EXPECT_TRUE(near(pixelAt(frame, 320, 521), kBlack)) << "outside";
    }
}

// The three rectangles all overlap at (175, 175), while only first and lower share (175, 125), so
// one frame shows both the tie between equal z and the order of different z.
TEST_F(GLRenderer_, DrawsByZWithTiesInOrderOfArrival) {
    auto* scene = Scene::create();
    auto* first = colourRect({100, 100, 100, 100}, kRed);
    auto* lower = colourRect({150, 100, 100, 100}, kGreen);
    auto* second = colourRect({100, 150, 100, 100}, kBlue);
    scene->addChild(first, 1);
    scene->addChild(lower, 0);
    scene->addChild(second, 1);
    // A child of negative z draws under its parent's own content, the others over it.
    auto* parent = colourRect({400, 400, 100, 100}, kGreen);
    // Child positions count from the parent's bottom-left corner, so this one covers 450 to 550
    // and the next 350 to 450. Each overlaps one corner of the parent and sticks out beyond it.
    parent->addChild(colourRect({50, 50, 100, 100}, kRed), -1);
    parent->addChild(colourRect({-50, -50, 100, 100}, kBlue), 0);
    scene->addChild(parent);

    Image frame = draw(scene);
    EXPECT_TRUE(near(pixelAt(frame, 175, 175), kBlue)) << "the later arrival of equal z";
    EXPECT_TRUE(near(pixelAt(frame, 175, 125), kRed)) << "z 1 over z 0";
    EXPECT_TRUE(near(pixelAt(frame, 125, 125), kRed));
    EXPECT_TRUE(near(pixelAt(frame, 225, 125), kGreen));
    EXPECT_TRUE(near(pixelAt(frame, 475, 475), kGreen)) << "the parent over its z -1 child";
    EXPECT_TRUE(near(pixelAt(frame, 525, 525), kRed));
    EXPECT_TRUE(near(pixelAt(frame, 425, 425), kBlue)) << "a z 0 child over its parent";

    scene->reorderChild(first, 1);  // a new arrival among z 1
    frame = redraw();
    EXPECT_TRUE(near(pixelAt(frame, 175, 175), kRed));
}

struct BatchCase {
    const char* name;
    TexturePacking packing;
    // Per quad: 0 for no texture, else which of two textures.
    std::vector<int> textures;
    // Expected for the whole frame, so nothing else in the scene may draw.
    std::size_t drawCalls;
};

struct FilterCase {
    const char* name;
    TexturePacking packing;
    Vec2 position;  // of the picture's bottom-left corner
    float scale;
    int x;             // the pixel looked at, in the row at y 100
    uint8_t expected;  // its grey
    // Zero where a texel must come through exactly, 2 where filtering may round differently.
    int tolerance;
};

TEST_F(GLRenderer_, ReadsTexelsAsTheyAreOnlyWhereTheyFallOnePerWholePixel) {
    // A picture of two texels, black then white: where its texels land one per whole pixel each
    // pixel shows one texel as it is; anywhere else linear filtering mixes the two.
    const FilterCase cases[] = {
        {"whole pixels, in the atlas: the white texel", TexturePacking::Atlas, {100, 100}, 1, 101, 255, 0},
        {"whole pixels, in the atlas: the black texel", TexturePacking::Atlas, {100, 100}, 1, 100, 0, 0},
        {"whole pixels, a texture of its own", TexturePacking::SeparateTextures, {100, 100}, 1, 101, 255, 0},
        {"half a pixel over: halfway", TexturePacking::Atlas, {100.5f, 100}, 1, 101, 128, 2},
        {"four pixels a texel: three eighths of the way", TexturePacking::Atlas, {100, 100}, 4, 103, 96, 2},
        {"four pixels a texel, its own texture", TexturePacking::SeparateTextures, {100, 100}, 4, 103, 96, 2},
    };
    // Filtering weighs by distance between texel centres, which lie at 0.5 and 1.5. At four pixels
    // a texel, the centre of pixel 103 is at 3.5 / 4 = 0.875, so 0.375 of the way to white: 255 *
    // 0.375 = 96. Moved by half a pixel, the centre of pixel 101 falls at 1.0, halfway, hence 128.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open({640, 960}, c.packing));
        if (IsSkipped()) return;
        auto* scene = Scene::create();
        auto* sprite =
            Sprite::createWithTexture(Texture2D::createWithImage(blocks(2, 1, {{kBlack, Color4B::WHITE}})));
        // With the anchor in the middle, a picture one pixel high would sit half a pixel off
        // vertically and no longer match whole pixels.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        scene->addChild(sprite);
        Image frame = draw(scene);
        const uint8_t grey = c.expected;
        EXPECT_TRUE(near(pixelAt(frame, c.x, 100), {grey, grey, grey, 255}, c.tolerance));
    }
}

// With separate textures a new draw call starts wherever the texture changes, and untextured quads
// count as a texture of their own: 0 0 | 1 1 1 | 2 2 | 0 makes 4. In the atlas, textured and plain
// quads all share one call.
TEST_F(GLRenderer_, BatchesRunsOfQuadsThatShareATexture) {
    const BatchCase cases[] = {
        {"one texture", TexturePacking::SeparateTextures, std::vector<int>(500, 1), 1},
        {"colour rectangles only", TexturePacking::SeparateTextures, std::vector<int>(300, 0), 1},
        {"alternating textures", TexturePacking::SeparateTextures, {1, 2, 1, 2, 1, 2}, 6},
        {"runs", TexturePacking::SeparateTextures, {0, 0, 1, 1, 1, 2, 2, 0}, 4},
        {"alternating textures in the atlas", TexturePacking::Atlas, {1, 2, 1, 2, 1, 2}, 1},
        {"runs in the atlas", TexturePacking::Atlas, {0, 0, 1, 1, 1, 2, 2, 0}, 1},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open({640, 960}, c.packing));
        if (IsSkipped()) return;
        // Indexed by the numbers in the case; entry 0 is never used, as 0 takes the colourRect
        // branch.
        Texture2D* textures[] = {nullptr, solidTexture(8, 8, kRed), solidTexture(8, 8, kGreen)};
        auto* scene = Scene::create();
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            Sprite* sprite = c.textures[i] ? Sprite::createWithTexture(textures[c.textures[i]])
                                           : colourRect({0, 0, 8, 8}, kBlue);
            // Eighty quads of 8 pixels fill the 640 of a row, so even 500 quads stay inside the
            // frame, in seven rows.
            sprite->setPosition(static_cast<float>(i % 80) * 8, static_cast<float>(i / 80) * 8);
            scene->addChild(sprite);
        }
        draw(scene);
        EXPECT_EQ(renderer().lastFrameDrawCalls(), c.drawCalls);
    }
}

TEST_F(GLRenderer_, UploadsTexturesOnFirstUseAgainWhenTheyChangeAndDropsThemWithTheTexture) {
    auto* scene = Scene::create();
    RefPtr<Texture2D> texture = solidTexture(16, 16, kRed);
    auto* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    EXPECT_EQ(renderer().residentTextureCount(), 0u) << "nothing uploads before it is drawn";
    Image frame = draw(scene);
    EXPECT_TRUE(near(pixelAt(frame, 50, 50), kRed));
    EXPECT_EQ(renderer().residentTextureCount(), 1u);

    // The Texture2D object stays the same while its content changes, so the renderer has to notice
    // the change itself. The count still being 1 afterwards shows that the old upload was
    // replaced, not added to.
    texture->updateImage(blocks(16, 16, {{kGreen}}));
    frame = redraw();
    EXPECT_TRUE(near(pixelAt(frame, 50, 50), kGreen));
    texture->updateImage(blocks(32, 16, {{kBlue}}));  // a new size too
    frame = redraw();
    EXPECT_TRUE(near(pixelAt(frame, 50, 50), kBlue));
    EXPECT_EQ(renderer().residentTextureCount(), 1u);

    // The sprite leaves the scene and the test gives up its own reference before the next frame
    // runs; the count is read only after that frame.
    sprite->removeFromParent();
    texture.reset();
    driver().step();
    EXPECT_EQ(renderer().residentTextureCount(), 0u);
}

TEST_F(GLRenderer_, ReadsBackOnlyWhatTheFrameHas) {
    LogCapture logs;
    Image image;
    // One column wider than the 640 x 960 frame is refused, as is an empty size, with one log line
    // each. A part smaller than the frame is allowed.
    EXPECT_FALSE(renderer().readPixels(641, 960, image));
    EXPECT_FALSE(renderer().readPixels(0, 10, image));
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_TRUE(renderer().readPixels(10, 20, image));
    EXPECT_EQ(image.width, 10);
    EXPECT_EQ(image.height, 20);
}

TEST(HeadlessSurface, RefusesImpossibleSizesWithALogLine) {
    // A zero, a negative and a positive but far too large width of 1048576. The capture is made
    // anew for each size, so each refusal must log its own line.
    for (auto [width, height] : {std::pair{0, 100}, {100, -1}, {1 << 20, 16}}) {
        LogCapture logs;
        EXPECT_EQ(HeadlessSurface::create(width, height), nullptr) << width << " x " << height;
        EXPECT_FALSE(logs.lines().empty());
    }
}

TEST(HeadlessSurface, ResizesItsFramebuffer) {
    auto surface = HeadlessSurface::create(64, 32);
    if (!surface) GTEST_SKIP() << "no headless OpenGL ES here";
    EXPECT_TRUE(surface->resize(100, 200));
    EXPECT_EQ(surface->getWidth(), 100);
    EXPECT_EQ(surface->getHeight(), 200);
    LogCapture logs;
    EXPECT_FALSE(surface->resize(0, 10));
    EXPECT_EQ(surface->getWidth(), 100) << "a refused size keeps the old framebuffer";
    // Zero is the name of OpenGL's default framebuffer, so a surface with its own framebuffer must
    // report another number.
    EXPECT_NE(surface->getFramebuffer(), 0u);
}

}  // namespace
