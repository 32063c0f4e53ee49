#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/nodes/RenderTexture.h"
#include "game/battle/TitleScene.h"
#include "game/screens/KillBossScene.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RenderTestSupport.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// The victory screen drawn headless through the GL renderer.
using VictoryScreenshot = game_test::Rendered<game_test::GameFixture>;

// Over a render of the battle, as the battle view makes it after a kill, once the panel has slid in.
TEST_F(VictoryScreenshot, TheResultPanelOverTheFrozenBattle) {
    game().initData();
    setTutorialStatus(20);
    data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
    driver().runScene(TitleScene::scene());
    stepSeconds(6);
    ASSERT_FALSE(TitleScene::getInstance()->loading);

    game().bossLevel = 2;
    data().saveData("MY_BOSS_TYPE_[1]", 1);
    game().totalCasualties = 1'234'567;
    game().totalScore = 98'765'430;
    game().battlePower = 4321;
    game().morale = 100;
    game().totalCannonAttack = 4;
    engine::Clock::set(game().firstStartTime + 2 * 3600 + 3 * 60 + 9);
    auto* battle = engine::RenderTexture::create(640, 960);
    battle->begin();
    battle->drawNode(engine::Director::getInstance()->getRunningScene());
    battle->end();
    engine::Director::getInstance()->pushScene(KillBossScene::scene(battle->getTexture(), 0));
    stepSeconds(2);
    KillBossScene& screen =
        *game_test::layerOf<KillBossScene>(engine::Director::getInstance()->getRunningScene());

    const engine::Image frame = capture("victory_screen.png");
    // The battle's top bar stays on top, under the blackout: the render is shown upright.
    EXPECT_TRUE(near(pixelAt(frame, 100, 940), 0x0A, 0x10, 0x18)) << "the dimmed top bar";
    EXPECT_TRUE(near(pixelAt(frame, 20, 760), 0x1E, 0x4E, 0x7E)) << "the title";
    EXPECT_TRUE(near(pixelAt(frame, 20, 450), 0x0E, 0x1C, 0x2C)) << "the panel";
    const engine::Vec2 share = screen.shareButton->convertToWorldSpaceAR(engine::Vec2::ZERO);
    EXPECT_TRUE(near(pixelAt(frame, share.x - 90, share.y - 25), 0x3A, 0x8F, 0x3A)) << "the share button";
    // Each of the six rows is inked in the rows' colour somewhere along its line.
    for (int i = 0; i < KillBossScene::kRows; ++i) {
        const float y = 655 - 26 * static_cast<float>(i);
        int inked = 0;
        for (float x = 40; x < 600; ++x)
            inked += near(pixelAt(frame, x, y), 119, 166, 208);
        EXPECT_GT(inked, 5) << "row " << i << " reads";
    }
}

}  // namespace
