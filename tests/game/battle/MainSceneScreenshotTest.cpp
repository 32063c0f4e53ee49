#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/battle/TitleScene.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

engine::Vec2 onScreen(engine::Node* node) {
    return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
}

// The main scene drawn headless through the GL renderer.
using MainSceneScreenshot = game_test::Rendered<game_test::GameFixture>;

// Past the tutorial and the loading screen, with bases on three rows.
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
    const engine::Vec2 bar = onScreen(scene.topBar);
    EXPECT_TRUE(near(pixelAt(frame, bar.x - 300, bar.y + 40), 0x1A, 0x2A, 0x40)) << "the top bar";
    const engine::Vec2 record = onScreen(scene.mainMenu->getChildren().at(3));
    EXPECT_TRUE(near(pixelAt(frame, record.x - 30, record.y - 30), 0x3A, 0x5A, 0x7A)) << "the record button";
}

// A first start on an empty store: the tutorial's first page over the battle once the loading
// screen is gone and all its lines are uncovered.
TEST_F(MainSceneScreenshot, AFirstStartsWelcomePageFullyUncovered) {
    game().initData();
    driver().runScene(TitleScene::scene());
    stepSeconds(5);
    TitleScene& scene = *TitleScene::getInstance();
    ASSERT_FALSE(scene.loading);
    TutorialDialog& tutorial = *scene.tutorialDialog;
    ASSERT_TRUE(tutorial.showing);
    stepSeconds(9.6);
    ASSERT_TRUE(tutorial.checkActionFinish());

    const engine::Image frame = capture("tutorial_page.png");
    const engine::Vec2 speech = onScreen(tutorial.dialogFrame);
    EXPECT_TRUE(near(pixelAt(frame, speech.x - 220, speech.y - 75), 0xE8, 0xF0, 0xF2)) << "the speech frame";
    // The first line's text, uncovered: some of its middle rows are inked in the text colour.
    const engine::Vec2 line = onScreen(tutorial.textLines[0]);
    int inked = 0;
    for (float x = line.x; x < line.x + 300; ++x)
        for (float y = line.y - 1; y <= line.y + 1; ++y)
            inked += near(pixelAt(frame, x, y), 46, 53, 56);
    EXPECT_GT(inked, 10) << "the first line reads";
}

}  // namespace
