// One small scene driven end to end on fixed frames: the pieces of the engine working together.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"
#include "engine/text/Label.h"

using namespace engine;
using engine::testing::Driver;

namespace {

TEST(Scenario, SpriteMenuAndLabelOnFixedFrames) {
    Driver driver;
    auto* scene = Scene::create();

    auto* sprite = Sprite::create("images/test_pattern.jpg");
    sprite->setPosition(100, 100);
    scene->addChild(sprite, 2, "sprite");

    auto* label = Label::createWithTTF("PTS 0", "fonts/missing-font.ttf", 24);
    label->setPosition(320, 900);
    scene->addChild(label, 2, "score");

    int taps = 0;
    auto* button = MenuItemImage::create("UI/btn_add.png", "UI/btn_add_press.png", [&](Ref*) {
        ++taps;
        label->setString("PTS " + std::to_string(taps));
    });
    button->setPosition(320, 200);
    auto* menu = Menu::create(button);
    menu->setPosition(0, 0);
    scene->addChild(menu, 1, "menu");
    driver.runScene(scene);

    // Slide right over 0.5 s eased in, fade out over 0.5 s, then report: 30 + 30 frames.
    std::vector<uint64_t> doneAt;
    sprite->runAction(Sequence::create(
        EaseIn::create(MoveBy::create(0.5f, {200, 0}), 2), FadeOut::create(0.5f),
        CallFunc::create([&] { doneAt.push_back(driver.director()->getTotalFrames()); }), nullptr));
    const uint64_t start = driver.director()->getTotalFrames();
    driver.step(15);  // halfway through the move, eased in: a quarter of the way
    EXPECT_NEAR(sprite->getPositionX(), 150, 0.01);
    EXPECT_EQ(sprite->getOpacity(), 255);
    driver.step(15);
    EXPECT_NEAR(sprite->getPositionX(), 300, 0.01);
    driver.step(15);
    EXPECT_NEAR(sprite->getOpacity(), 127, 1);
    EXPECT_TRUE(doneAt.empty());
    driver.step(15);
    EXPECT_EQ(sprite->getOpacity(), 0);
    ASSERT_EQ(doneAt.size(), 1u);
    EXPECT_EQ(doneAt[0], start + 60 - 1);  // counted before the 60th frame finished

    // The sprite is drawn over the menu (z 2 against 1); raising the menu puts it on top.
    const auto& order = scene->getChildren();
    EXPECT_EQ(order[0]->getName(), "menu");
    menu->setLocalZOrder(2);  // ties go by arrival: the re-ordered menu is the latest
    EXPECT_EQ(scene->getChildren().back()->getName(), "menu");

    driver.tap({320, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Driver::textOf(driver.findByName("score")), "PTS 1");

    // A pushed scene takes the taps and freezes this one; popping gives both back.
    auto* cover = Scene::create();
    driver.director()->pushScene(cover);
    driver.step();
    sprite->runAction(MoveBy::create(1, {0, 100}));
    driver.tap({320, 200});
    driver.step(30);
    EXPECT_EQ(taps, 1);
    EXPECT_NEAR(sprite->getPositionY(), 100, 0.01);
    driver.director()->popScene();
    driver.step(30);
    EXPECT_NEAR(sprite->getPositionY(), 150, 0.01);
    driver.tap({320, 200});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(driver.findByName("score"), label);
}

}  // namespace
