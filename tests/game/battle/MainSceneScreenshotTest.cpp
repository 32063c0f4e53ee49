#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "game/battle/TitleScene.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// The main scene drawn headless through the GL renderer, past the tutorial and the loading screen,
// with bases on three rows.
using MainSceneScreenshot = game_test::Rendered<game_test::GameFixture>;

TEST_F(MainSceneScreenshot, TheBattleWithBasesOnThreeRows) {
    game().initData();
    game().enableLevel = 3;
    game().baseLevel[1] = 12;
    game().baseLevel[2] = 6;
    game().baseLevel[3] = 2;
    game().score = 12'345'670;
    setTutorialStatus(20);
    data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
    driver().runScene(TitleScene::scene());
    stepSeconds(6);
    TitleScene& scene = *TitleScene::getInstance();
    ASSERT_FALSE(scene.loading);

    const engine::Image frame = capture("main_scene.png");
    auto onScreen = [](engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2::ZERO); };
    const engine::Vec2 bar = onScreen(scene.topBar);
    EXPECT_TRUE(near(pixelAt(frame, bar.x - 300, bar.y + 40), 0x1A, 0x2A, 0x40)) << "the top bar";
    const engine::Vec2 record = onScreen(scene.mainMenu->getChildren().at(3));
    EXPECT_TRUE(near(pixelAt(frame, record.x - 30, record.y - 30), 0x3A, 0x5A, 0x7A)) << "the record button";
}

}  // namespace
