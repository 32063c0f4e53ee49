/*
 * Draws scenes through the GL renderer, reads the frames back and checks both the pixels and the
 * number of draw calls when small pictures share atlas pages. One test draws the same scene again
 * with separate textures and compares the two frames. The others follow a texture through its
 * life: placed beside neighbours, updated to other sizes, destroyed so that its slot is free, or
 * kept while its page grows. Draw calls are counted for the last frame only, so a count has to be
 * read before the next drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GLSceneTest.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/text/Label.h"

using namespace engine;
using namespace render_test;

namespace {

using GLAtlas = GLSceneTest;

// Every texel different, so a sample that lands off by a texel, or on a neighbour, shows.
Texture2D* gradient(int width, int height, uint8_t blue) {
    // The divisor is held at 1 or more, so a picture one texel wide or high does not divide by
    // zero. Alpha runs from 255 down to 255 - 6 * 20 = 135, which keeps every texel above half
    // opaque; used as a stencil with a threshold of 0.5, the whole picture lets content through.
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(x * 255 / std::max(width - 1, 1)),
                                                     static_cast<uint8_t>(y * 255 / std::max(height - 1, 1)),
                                                     blue, static_cast<uint8_t>(255 - x % 7 * 20)});
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// Returns the sprite it was given, so a call can stand directly inside addChild.
Sprite* placed(Sprite* sprite, float x, float y, float scale, float rotation = 0) {
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    return sprite;
}

// Pictures of odd sizes, magnified, shrunk and turned, between colour rectangles and labels; a
// clip; a picture drawn past its edges; and one too large for the atlas.
Scene* mixedScene() {
    // Each call builds new textures and nodes, so the two drawings that are compared share none of
    // them.
    auto* scene = Scene::create();
    const int sizes[][2] = {{17, 9}, {33, 33}, {64, 20}, {5, 70}, {120, 90}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        Texture2D* texture = gradient(sizes[i][0], sizes[i][1], static_cast<uint8_t>(40 * i));
        const auto step = static_cast<float>(i);
        // One texture feeds two sprites, magnified and turned by 0 to 85 degrees here, then shrunk
        // and upright below, so both directions of filtering are compared.
        scene->addChild(placed(Sprite::createWithTexture(texture), 60 + step * 100, 120, 2.7f, step * 17));
        scene->addChild(placed(Sprite::createWithTexture(texture), 60 + step * 100, 300, 0.6f));
        scene->addChild(colourRect({step * 100, 200, 40, 30}, {200, 100, 50, 160}));
        Label* label = Label::createWithSystemFont("Atlas 0123", "", 18 + step * 3);
        label->setPosition(80 + step * 90, 400 + step * 20);
        scene->addChild(label);
    }
    auto* stencil = Sprite::createWithTexture(gradient(100, 100, 90));
    stencil->setPosition(320, 650);
    auto* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(placed(Sprite::createWithTexture(gradient(30, 30, 200)), 320, 650, 5));
    scene->addChild(clip);
    // The rectangle runs from -6 to 18 on a picture of 12 texels, so it reaches 6 texels beyond
    // each side. In an atlas those coordinates would land outside the picture's own slot.
    auto* pastItsEdges = Sprite::createWithTexture(gradient(12, 12, 10), {-6, -6, 24, 24});
    scene->addChild(placed(pastItsEdges, 100, 800, 3));
    scene->addChild(placed(Sprite::createWithTexture(gradient(2100, 40, 255)), 320, 900, 0.5f));
    return scene;
}

// Goes by the length of a, so b must be at least as long; the caller asserts equal sizes first.
int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

TEST_F(GLAtlas, DrawsWhatSeparateTexturesDrew) {
    Image atlas = draw(mixedScene());
    // Taken now, because the second drawing has a count of its own.
    const std::size_t atlasCalls = renderer().lastFrameDrawCalls();
    ASSERT_NO_FATAL_FAILURE(open({640, 960}, TexturePacking::SeparateTextures));
    // A skip inside open returns only from open, so the test has to leave by itself.
    if (IsSkipped()) return;
    Image separate = draw(mixedScene());
    ASSERT_EQ(atlas.pixels.size(), separate.pixels.size());
    // Coordinates moved into a page round a filter weight differently now and then: one step at most.
    EXPECT_LE(largestDifference(atlas, separate), 1);
    EXPECT_LT(atlasCalls, renderer().lastFrameDrawCalls());
}

TEST_F(GLAtlas, SlotEdgesNeverShowANeighbour) {
    // Strongly different colours with a tolerance of 0: even a slight blend with the neighbouring
    // slot changes a pixel enough to fail.
    const Color4B colours[] = {kRed, kGreen, kBlue, Color4B::WHITE, kYellow};
    for (float scale : {19.7f, 0.7f}) {
        SCOPED_TRACE(scale);
        auto* scene = Scene::create();
        for (int i = 0; i < 5; ++i) {
            auto* sprite = Sprite::createWithTexture(solidTexture(6, 6, colours[i]));
            sprite->setAnchorPoint({0, 0});
            // The fractional position keeps pixel centres off the texel grid. At scale 19.7 a
            // sprite is 118.2 wide, and the spacing of 125 leaves a gap between sprites.
            scene->addChild(placed(sprite, 10.4f + static_cast<float>(i) * 125, 300.6f, scale));
        }
        Image frame = draw(scene);
        // Only pixels wholly inside a sprite are read. At 19.7 the first one spans 10.4 to 128.6
        // and columns 11 to 127 are checked; at 0.7 it spans 10.4 to 14.6 and the columns are 11
        // to 13.
        const int side = static_cast<int>(6 * scale);
        for (int i = 0; i < 5; ++i) {
            const int left = 11 + i * 125;
            for (int y = 301; y < 300 + side; ++y) {
                for (int x = left; x < left + side - 1; ++x)
                    ASSERT_TRUE(near(pixelAt(frame, x, y), colours[i], 0)) << i << " at " << x << ", " << y;
            }
        }
    }
}

struct UpdateCase {
    const char* name;
    int width, height;
    Color4B colour;
    std::size_t drawCalls;  // between two sprites of another small picture
};

TEST_F(GLAtlas, AnUpdatedTextureDrawsItsNewPixels) {
    // The cases run in this order on one texture, so each starts from the size the case before it
    // left. The fourth takes the texture out of the atlas and the fifth brings it back.
    const UpdateCase cases[] = {
        {"the same size", 16, 16, kGreen, 1}, {"larger", 40, 20, kBlue, 1},
        {"smaller", 8, 8, kYellow, 1},        {"over the atlas's limit", 2100, 16, kRed, 3},
        {"small again", 16, 16, kGreen, 1},
    };
    RefPtr<Texture2D> texture = solidTexture(16, 16, kRed);
    Texture2D* other = solidTexture(8, 8, kBlue);
    auto* scene = Scene::create();
    auto* sprite = Sprite::createWithTexture(texture.get());
    // 8 x 8 is the smallest size among the cases, so this rectangle stays inside the picture after
    // each update.
    sprite->setTextureRect({0, 0, 8, 8});
    scene->addChild(placed(sprite, 100, 100, 4));
    scene->addChild(placed(Sprite::createWithTexture(other), 300, 100, 1));
    auto* again = Sprite::createWithTexture(texture.get());
    again->setTextureRect({0, 0, 8, 8});
    // The draw order is texture, other, texture. On one page that is a single run; with a texture
    // of its own the run breaks before and after the other picture, giving 3 calls.
    scene->addChild(placed(again, 500, 100, 1));
    EXPECT_TRUE(near(pixelAt(draw(scene), 100, 100), kRed));
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        texture->updateImage(blocks(c.width, c.height, {{c.colour}}));
        Image frame = redraw();
        EXPECT_TRUE(near(pixelAt(frame, 100, 100), c.colour, 0));
        EXPECT_TRUE(near(pixelAt(frame, 500, 100), c.colour, 0));
        EXPECT_EQ(renderer().lastFrameDrawCalls(), c.drawCalls);
    }
}

TEST_F(GLAtlas, ADestroyedTexturesSlotIsReused) {
    // Twenty-five of these fill a page; forty in turn fit in one only if each takes a freed slot.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // i * 6 reaches 234 at most, so the casts lose nothing. Each round has its own colour,
        // which shows up pixels left behind by the slot's previous owner.
        const Color4B colour{static_cast<uint8_t>(i * 6), 255, static_cast<uint8_t>(255 - i * 6), 255};
        auto* scene = Scene::create();
        scene->addChild(placed(Sprite::createWithTexture(solidTexture(700, 700, colour)), 320, 480, 0.5f));
        EXPECT_TRUE(near(pixelAt(draw(scene), 320, 480), colour, 0));
    }
    EXPECT_EQ(renderer().atlasPageCount(), 1u);
}

TEST_F(GLAtlas, InterleavedSmallPicturesDrawInOneCall) {
    auto* scene = Scene::create();
    for (int i = 0; i < 40; ++i) {
        Texture2D* texture = solidTexture(10 + i, 12, {static_cast<uint8_t>(i * 6), 80, 200, 255});
        const auto step = static_cast<float>(i);
        // The shared z of i keeps each round's picture, rectangle, picture and label together in
        // the drawing order. One call is then possible only if none of these kinds ends the run.
        scene->addChild(placed(Sprite::createWithTexture(texture), 15 * step, 100, 1), i);
        scene->addChild(colourRect({15 * step, 200, 10, 10}, kRed), i);
        scene->addChild(placed(Sprite::createWithTexture(texture), 15 * step, 300, 1), i);
        Label* label = Label::createWithSystemFont(std::to_string(i), "", 20);
        label->setPosition(15 * step, 500);
        scene->addChild(label, i);
    }
    draw(scene);
    // The frame that uploads them may grow the page once, which ends a run.
    redraw();
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1u);
}

TEST_F(GLAtlas, APageThatGrowsKeepsWhatItHeldAndGrowsOnlyAsItFills) {
    auto* scene = Scene::create();
    scene->addChild(placed(Sprite::createWithTexture(solidTexture(20, 20, kRed)), 100, 100, 1));
    draw(scene);
    EXPECT_EQ(renderer().atlasPageHeight(0), 128) << "a page starts short";
    // These share one band below the first bands, 702 texels high: the page doubles three times.
    for (int i = 0; i < 3; ++i)
        scene->addChild(placed(Sprite::createWithTexture(solidTexture(700, 700, kBlue)), 400, 600, 0.1f));
    Image frame = redraw();
    // 128 doubles to 256, 512 and 1024; 512 would still be too short for a band of 702.
    EXPECT_EQ(renderer().atlasPageHeight(0), 1024);
    EXPECT_EQ(renderer().atlasPageCount(), 1u);
    // The red picture was uploaded before the growth, so its colour here shows that the old
    // contents were carried over.
    EXPECT_TRUE(near(pixelAt(frame, 100, 100), kRed, 0));
    EXPECT_TRUE(near(pixelAt(frame, 400, 600), kBlue, 0));
    redraw();
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1u);
}

}  // namespace
