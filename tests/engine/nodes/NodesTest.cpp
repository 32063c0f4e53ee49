/*
 * Checks clipping, progress bars, render textures and screen captures by running small scenes
 * through a Driver. The clipping and progress bar tests install a recording renderer and compare
 * the draw calls, corners, texture coordinates and colours it noted. The others keep the driver's
 * own renderer and look at image contents, log lines or the written file. Drawing happens in
 * frames, so a change made after runScene has to be followed by a step before its effect can be
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/storage/FileAccess.h"
#include "engine/testing/Driver.h"
#include "engine/testing/RecordingRenderer.h"
#include "tests/engine/render/PixelTestSupport.h"

using namespace engine;
using namespace render_test;
using engine::testing::Driver;
using engine::testing::DriverOptions;
using engine::testing::RecordingRenderer;

namespace {

// Puts a recording renderer in place and returns a plain pointer to it. The director owns the
// renderer, so the pointer must not be used after the driver is gone. Call this before runScene,
// or the first frame goes to the earlier renderer.
RecordingRenderer* record(Driver& driver) {
    auto renderer = std::make_unique<RecordingRenderer>();
    RecordingRenderer* raw = renderer.get();
    raw->nameColour(kRed, "red");
    driver.director()->setRenderer(std::move(renderer));
    return raw;
}

// --- ClippingNode -----------------------------------------------------------------------------

struct ClipCallsCase {
    const char* name;
    bool withStencil, stencilVisible, inverted;
    // The expected record in drawing order. Red was given a name in record, so a red rectangle
    // appears as "red", while the blue stencil appears as "quad".
    std::vector<std::string> calls;
};

TEST(ClippingNode, MasksWithItsStencilThenDrawsTheContent) {
    // With a stencil, the mask is opened, the stencil drawn into it, then the content drawn and
    // the mask closed. Without one, or with a hidden one, no mask is used at all: the content is
    // skipped, or drawn plainly when inverted.
    const ClipCallsCase cases[] = {
        {"stencil", true, true, false, {"mask 0.5", "quad", "content", "red", "end"}},
        {"inverted stencil", true, true, true, {"mask 0.5 inverted", "quad", "content", "red", "end"}},
        {"no stencil hides everything", false, true, false, {}},
        {"no stencil, inverted, hides nothing", false, true, true, {"red"}},
        {"a hidden stencil is no stencil", true, false, false, {}},
    };
    for (const ClipCallsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case keeps one scene's calls out of the next case's record.
        Driver driver;
        RecordingRenderer* renderer = record(driver);
        auto* scene = Scene::create();
        auto* clip = ClippingNode::create();
        if (c.withStencil) {
            auto* stencil = colourRect({0, 0, 10, 10}, kBlue);
            stencil->setVisible(c.stencilVisible);
            clip->setStencil(stencil);
        }
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(c.inverted);
        clip->addChild(colourRect({0, 0, 20, 20}, kRed));
        scene->addChild(clip);
        driver.runScene(scene);
        EXPECT_EQ(renderer->calls, c.calls);
    }
}

TEST(ClippingNode, TheStencilSharesTheNodesTransformAndLifeOnStage) {
    Driver driver;
    RecordingRenderer* renderer = record(driver);
    auto* scene = Scene::create();
    auto* stencil = colourRect({0, 0, 10, 10}, kBlue);
    int ticks = 0;
    stencil->schedule([&](float) { ++ticks; }, "tick");
    auto* clip = ClippingNode::create(stencil);
    clip->setPosition(100, 200);
    clip->addChild(colourRect({0, 0, 20, 20}, kRed));
    scene->addChild(clip);
    driver.runScene(scene);
    driver.step(2);
    EXPECT_GT(ticks, 0) << "the stencil's schedules run while the clipping node is on stage";
    // The first quad is the stencil and the second is the content. The stencil was never given a
    // position, so its corners at (100, 200) and (110, 210) come from the clipping node's position
    // plus its own 10 x 10 rectangle.
    ASSERT_EQ(renderer->quads.size(), 2u);
    EXPECT_EQ(renderer->quads[0].corners[0], (Vec2{100, 200}));
    EXPECT_EQ(renderer->quads[0].corners[3], (Vec2{110, 210}));

    clip->removeFromParent();
    // Only the count is read from here on, since the node may no longer exist once its parent has
    // let go of it.
    int before = ticks;
    driver.step(2);
    EXPECT_EQ(ticks, before) << "and stop when it leaves";
}

// --- ProgressBar ------------------------------------------------------------------------------

struct BarCase {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect shown;  // in the bar's own space; the sprite is 100 x 20
};

TEST(ProgressBar, ShowsThePartOfTheSpriteTheMidpointRateAndPercentageSay) {
    // An axis with rate 1 shrinks with the percentage and an axis with rate 0 keeps its full size.
    // The shown part is centred on the midpoint and then pushed back inside the sprite: at
    // midpoint 0.1 and 50 percent it is 50 wide and would start at 10 - 25 = -15, so it starts at
    // 0. The same push makes a bar with midpoint 1 and 25 percent start at 75.
    const BarCase cases[] = {
        {"grows rightwards from the left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 20}},
        {"grows leftwards from the right", {1, 0.5f}, {1, 0}, 25, {75, 0, 25, 20}},
        {"grows upwards from the bottom", {0.5f, 0}, {0, 1}, 50, {0, 0, 100, 10}},
        {"grows out from the middle", {0.5f, 0.5f}, {1, 1}, 50, {25, 5, 50, 10}},
        {"a midpoint near the edge keeps the bar inside", {0.1f, 0.5f}, {1, 0}, 50, {0, 0, 50, 20}},
        {"full", {0, 0.5f}, {1, 0}, 100, {0, 0, 100, 20}},
        {"over 100 is full", {0, 0.5f}, {1, 0}, 250, {0, 0, 100, 20}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver;
        RecordingRenderer* renderer = record(driver);
        auto* scene = Scene::create();
        auto* bar = ProgressBar::create(Sprite::createWithTexture(solidTexture(100, 20, Color4B::WHITE)));
        EXPECT_EQ(bar->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(bar->getContentSize(), (Size{100, 20}));
        // With the anchor in the corner, the bar's own origin lands on its position, so each
        // expected corner is the case's rectangle moved by 10.
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 10);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        scene->addChild(bar);
        driver.runScene(scene);
        // Checked with an assertion that stops the test, because the lines below index the first
        // quad.
        ASSERT_EQ(renderer->quads.size(), 1u);
        const Quad& quad = renderer->quads[0];
        const Rect& r = c.shown;
        EXPECT_EQ(quad.corners[0], (Vec2{10 + r.getMinX(), 10 + r.getMinY()}));
        EXPECT_EQ(quad.corners[3], (Vec2{10 + r.getMaxX(), 10 + r.getMaxY()}));
        // The same part of the picture, whose rows run from the top.
        EXPECT_EQ(quad.uv[0], (Vec2{r.getMinX() / 100, 1 - r.getMinY() / 20}));
        // For the bar growing from the middle, this corner is (0.75, 0.25): 75 / 100 across and 1
        // - 15 / 20 down.
        EXPECT_EQ(quad.uv[3], (Vec2{r.getMaxX() / 100, 1 - r.getMaxY() / 20}));
    }
}

TEST(ProgressBar, DrawsNothingAtZeroAndTintsWithItsOwnAndTheSpritesColour) {
    Driver driver;
    RecordingRenderer* renderer = record(driver);
    auto* scene = Scene::create();
    auto* sprite = Sprite::createWithTexture(solidTexture(100, 20, Color4B::WHITE));
    sprite->setColor({255, 0, 255});
    auto* bar = ProgressBar::create(sprite);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    scene->addChild(bar);
    driver.runScene(scene);
    // A new bar is at 0 percent, and the renderer gets no quad at all for it, not even an empty
    // one.
    EXPECT_TRUE(renderer->quads.empty());
    EXPECT_EQ(bar->getPercentage(), 0);

    // Values below 0 are stored as 0, so the getter doesn't return what was passed in.
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(60);
    bar->setColor({128, 255, 255});
    bar->setOpacity(51);
    driver.step();
    ASSERT_EQ(renderer->quads.size(), 1u);
    // The two colours are multiplied per channel: red 128 * 255 / 255 = 128, green 255 * 0 / 255 =
    // 0, blue 255. The sprite is opaque, so alpha is the bar's own 51.
    EXPECT_EQ(renderer->quads[0].color, (Color4B{128, 0, 255, 51}));
}

// --- RenderTexture ----------------------------------------------------------------------------

TEST(RenderTexture, StartsTransparentAtItsSizeAndRefusesImpossibleSizes) {
    Driver driver;
    for (auto [width, height] : {std::pair{1, 1}, {640, 960}, {33, 7}}) {
        auto* target = RenderTexture::create(width, height);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getTexture()->getPixelsWide(), width);
        EXPECT_EQ(target->getTexture()->getPixelsHigh(), height);
        const Image* image = target->getTexture()->getImage();
        ASSERT_NE(image, nullptr);
        // Each pixel takes four bytes, all 0 for transparent black, so the 33 x 7 target must hold
        // exactly 924 zero bytes.
        EXPECT_EQ(image->pixels, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
        EXPECT_TRUE(target->getSprite()->isFlippedY());
    }
    // A zero side, a negative side and a side that is too large must each be refused with null,
    // not with a smaller texture.
    for (auto [width, height] : {std::pair{0, 10}, {10, -3}, {9000, 10}}) {
        // Created inside the loop so that the count of one line applies to each size separately.
        LogCapture logs;
        EXPECT_EQ(RenderTexture::create(width, height), nullptr) << width << " x " << height;
        EXPECT_EQ(logs.lines().size(), 1u);
    }
}

TEST(RenderTexture, WithTheNullRendererHoldsWhatItWasClearedTo) {
    Driver driver;
    auto* target = RenderTexture::create(4, 2);
    target->beginWithClear(1, 0, 0, 0.5f);
    target->drawNode(colourRect({0, 0, 2, 2}, kBlue));
    target->end();
    // This begin doesn't clear, so the red from the first pass has to survive it.
    target->begin();
    target->end();
    const Image* image = target->getTexture()->getImage();
    ASSERT_NE(image, nullptr);
    // The pixel at (3, 1) lies outside the 2 x 2 blue rectangle, so it shows the clear colour
    // alone. The alpha of 0.5 becomes 128 because 127.5 is rounded up.
    EXPECT_TRUE(near(pixelAt(*image, 3, 1), (Color4B{255, 0, 0, 128}), 0));
}

TEST(RenderTexture, UnbalancedCallsLogAndDoNothing) {
    Driver driver;
    auto* target = RenderTexture::create(4, 4);
    LogCapture logs;
    // Nothing has been begun yet, so this end has nothing to close and the drawNode after it has
    // no target. Further down, the second begin arrives while the first is still open.
    target->end();
    target->drawNode(Node::create());
    target->begin();
    target->begin();
    target->clear(0, 0, 0, 0);
    target->end();
    EXPECT_EQ(logs.lines().size(), 4u);
}

// --- Screen capture ---------------------------------------------------------------------------

TEST(ScreenCapture, WithTheNullRendererWritesTheClearColourAtTheFramesSize) {
    // Two sizes with different proportions show that the picture follows the frame and not a fixed
    // size.
    for (Size frame : {Size{640, 960}, Size{300, 500}}) {
        DriverOptions options;
        options.frameSize = frame;
        Driver driver(options);
        driver.director()->setClearColor({10, 20, 30, 255});
        driver.runScene(Scene::create());
        std::vector<std::pair<bool, std::string>> reports;
        // This only asks for a capture. The picture is taken and the callback run during the next
        // step, so reports has to stay alive until then.
        captureScreen([&](bool ok, const std::string& path) { reports.emplace_back(ok, path); }, "shot.png");
        EXPECT_TRUE(reports.empty()) << "nothing happens before the next frame is drawn";
        driver.step();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].first);
        // A bare file name is placed in the writable folder, and the callback gets the full path.
        EXPECT_EQ(reports[0].second, FileAccess::getWritablePath() + "shot.png");
        Image png;
        ASSERT_TRUE(loadImageFile(reports[0].second, png));
        EXPECT_EQ(png.width, static_cast<int>(frame.width));
        EXPECT_EQ(png.height, static_cast<int>(frame.height));
        EXPECT_TRUE(near(pixelAt(png, 0, 0), (Color4B{10, 20, 30, 255}), 0));
        // The first and the last pixel together show that the colour fills the picture to its far
        // corner.
        EXPECT_TRUE(near(pixelAt(png, png.width - 1, png.height - 1), (Color4B{10, 20, 30, 255}), 0));
        driver.step();
        EXPECT_EQ(reports.size(), 1u) << "once only";
    }
}

TEST(ScreenCapture, AnAbsolutePathIsKeptAndFailuresReportFalseWithALogLine) {
    Driver driver;
    driver.runScene(Scene::create());
    std::string absolute = driver.tempDir() + "/absolute.png";
    const std::pair<std::string, bool> cases[] = {
        {absolute, true},
        {driver.tempDir() + "/no/such/folder/shot.png", false},
        {"", false},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        LogCapture logs;
        // Starts as the opposite of the expected result, so the check can't pass unless the
        // callback sets it.
        bool called = false, succeeded = !expected;
        std::string path;
        captureScreen(
            [&](bool ok, const std::string& fullPath) {
                called = true;
                succeeded = ok;
                path = fullPath;
            },
            name);
        // The callback writes to locals of this pass, so the frame that runs it must come before
        // the pass ends.
        driver.step();
        EXPECT_TRUE(called);
        EXPECT_EQ(succeeded, expected);
        if (expected) {
            EXPECT_EQ(path, absolute);
        } else {
            // The missing folder and the empty name both still reach the callback, and the reason
            // goes to the log.
            EXPECT_FALSE(logs.lines().empty());
        }
    }
}

}  // namespace
