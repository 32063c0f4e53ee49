/*
 * Follows pictures from image files through the texture and frame caches to the quads a renderer
 * receives. Each test starts a Driver, which provides the director and its texture cache, and then
 * creates sprites by path, by rectangle or by frame name. Drawing is checked by handing the
 * director a renderer that records quads, and the sprite sheet test writes its own picture and
 * plist into the driver's temporary folder first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"
#include "engine/testing/Driver.h"
#include "engine/testing/RecordingRenderer.h"

using namespace engine;
using engine::testing::Driver;

namespace {

using engine::testing::RecordingRenderer;

TEST(Sprite, SizeComesFromTheImageHeaderWithoutDecoding) {
    Driver driver;
    auto* sprite = Sprite::create("UI/btn_add.png");
    // The size is known straight after creation, before a frame has run.
    EXPECT_EQ(sprite->getContentSize(), (Size{64, 64}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    auto* jpeg = Sprite::create("images/test_pattern.jpg");
    EXPECT_EQ(jpeg->getContentSize(), (Size{96, 48}));
    // Both files are in the cache once.
    Sprite::create("UI/btn_add.png");
    EXPECT_EQ(driver.director()->getTextureCache()->count(), 2u);
}

TEST(Sprite, AMissingImageGivesAnEmptySpriteAndOneLogLine) {
    Driver driver;
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the first
    // ASSERT, which could leave the function early.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto* sprite = Sprite::create("UI/no_such_picture.png");
    Sprite::create("UI/no_such_picture.png");
    setLogSink(previous);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    // Two sprites asked for the same missing path, so the failure has to be remembered and not
    // logged again.
    EXPECT_EQ(lines.size(), 1u);
    auto* scene = Scene::create();
    scene->addChild(sprite);
    driver.runScene(scene);  // drawing an empty sprite is harmless
}

TEST(Sprite, QuadsCarryPlaceTintOpacityAndFlips) {
    Driver driver;
    auto recording = std::make_unique<RecordingRenderer>();
    // The director takes ownership in the next line; this plain pointer stays usable while the
    // director keeps the renderer.
    RecordingRenderer* renderer = recording.get();
    driver.director()->setRenderer(std::move(recording));
    auto* scene = Scene::create();
    auto* sprite = Sprite::create("UI/btn_add.png");
    sprite->setPosition(100, 100);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    auto* rect = Sprite::create();
    // Without a texture the rectangle only sets the size, and the quad is drawn in the plain tint
    // colour.
    rect->setTextureRect({0, 0, 10, 20});
    rect->setAnchorPoint({0, 0});
    rect->setColor({0, 255, 0});
    scene->addChild(rect, -1);
    driver.runScene(scene);

    ASSERT_EQ(renderer->quads.size(), 2u);
    const Quad& colourRect = renderer->quads[0];  // z -1 draws first
    EXPECT_EQ(colourRect.texture, nullptr);
    EXPECT_EQ(colourRect.corners[3], (Vec2{10, 20}));
    const Quad& picture = renderer->quads[1];
    // The anchor is the centre, so the 64-point picture at 100 reaches from 100 - 32 = 68 to 100 +
    // 32 = 132. Corner 0 is bottom left and corner 3 top right.
    EXPECT_EQ(picture.corners[0], (Vec2{68, 68}));
    EXPECT_EQ(picture.corners[3], (Vec2{132, 132}));
    EXPECT_EQ(picture.color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(picture.uv[0], (Vec2{0, 1}));  // bottom-left samples the image's last row
    sprite->setFlippedX(true);
    driver.step();
    // Index 1 finds the flipped quad only because the recorder starts afresh with each frame.
    // References taken before the step should not be used after it.
    EXPECT_EQ(renderer->quads[1].uv[0], (Vec2{1, 1}));
}

TEST(Sprite, TextureRectAndTextureChanges) {
    Driver driver;
    auto* sprite = Sprite::create("images/test_pattern.jpg", {0, 0, 32, 16});
    EXPECT_EQ(sprite->getContentSize(), (Size{32, 16}));
    sprite->setTexture("UI/btn_add.png");  // a file: the whole new picture
    EXPECT_EQ(sprite->getContentSize(), (Size{64, 64}));
    Texture2D* jpeg = driver.director()->getTextureCache()->addImage("images/test_pattern.jpg");
    sprite->setTexture(jpeg);  // a texture: the rect stays
    EXPECT_EQ(sprite->getContentSize(), (Size{64, 64}));
    EXPECT_EQ(sprite->getTexture(), jpeg);
}

TEST(TextureCache, RemovesOnlyUnusedTextures) {
    Driver driver;
    TextureCache* cache = driver.director()->getTextureCache();
    // The RefPtr keeps this sprite, and through it its texture, in use across the step below.
    RefPtr<Sprite> held = Sprite::create("UI/btn_add.png");
    Sprite::create("UI/btn_add_press.png");
    driver.step();  // the autorelease pool lets go of the second sprite
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_NE(cache->getTextureForKey("UI/btn_add.png"), nullptr);
}

TEST(SpriteFrameCache, ReadsFramesFromASheet) {
    Driver driver;
    const std::string plist = driver.tempDir() + "/sheet.plist";
    Image image;
    image.width = 64;
    image.height = 32;
    // Four bytes a pixel, 64 * 32 * 4 = 8192 in all, each 255: opaque white.
    image.pixels.assign(64 * 32 * 4, 255);
    ASSERT_TRUE(writePng(driver.tempDir() + "/sheet.png", image));
    // The temporary stream closes at the end of this statement, so the plist is complete on disk
    // before the cache reads it.
    std::ofstream(plist) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>frame</key><string>{{0,0},{20,10}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{24,14}</string>
    </dict>
    <key>b.png</key><dict>
      <key>frame</key><string>{{20,0},{10,30}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{10,30}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(plist);
    SpriteFrame* a = frames->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(a->getOriginalSize(), (Size{24, 14}));
    SpriteFrame* b = frames->getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    // The plist gives the upright size, 10 by 30. The area in the sheet is turned, so width and
    // height swap to 30 by 10, while a sprite made from it measures 10 by 30 again.
    EXPECT_EQ(b->getRect(), (Rect{20, 0, 30, 10}));  // stored turned
    auto* sprite = Sprite::createWithSpriteFrameName("b.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 30}));
    EXPECT_TRUE(sprite->isFrameDisplayed(b));
    sprite->setSpriteFrame("a.png");
    // The size comes from the untrimmed source, 24 by 14, not from the 20 by 10 area in the sheet.
    EXPECT_EQ(sprite->getContentSize(), (Size{24, 14}));
    // The cache is a singleton, so its frames are taken out by hand. The pointers a and b are
    // borrowed from it and not used after this.
    frames->removeSpriteFramesFromFile(plist);
    EXPECT_EQ(frames->getSpriteFrameByName("a.png"), nullptr);

    std::ofstream(driver.tempDir() + "/bad.plist") << "<plist><dict><key>frames";
    frames->addSpriteFramesWithFile(driver.tempDir() + "/bad.plist");  // logged, nothing added
}

}  // namespace
