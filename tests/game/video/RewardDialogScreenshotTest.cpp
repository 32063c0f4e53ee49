#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/battle/GameNode.h"
#include "game/battle/TitleScene.h"
#include "game/video/videoDialog.h"
#include "game/video/videoManager.h"
#include "game/video/videoMen.h"
#include "tests/game/RenderTestSupport.h"
#include "tests/game/battle/MainSceneFixture.h"

namespace {

using game_test::near;
using game_test::pixelAt;

// The video god on the battle and his reward dialog over it, drawn headless through the GL renderer.
using RewardDialogScreenshot = game_test::Rendered<battle_test::MainSceneFixture>;

TEST_F(RewardDialogScreenshot, TheGodOnTheBattleAndHisOffer) {
    buildPastLoading();
    stepSeconds(1);
    videoManager& video = *TitleScene::getInstance()->gameNode->videoMgr;
    videoDialog& dialog = *video.dialog;
    // No JVM here, so no network has an ad: the god is placed as the end of his countdown would.
    video.men->create();
    stepSeconds(1);
    const engine::Image battle = capture("video_god.png");
    const engine::Vec2 god = onScreen(video.men->holder.get());
    // His robe, below the middle of the picture, wherever his sway has taken it.
    const engine::Vec2 figure = onScreen(video.men->godSprite);
    EXPECT_TRUE(near(pixelAt(battle, figure.x, figure.y - 30), 0xE0, 0xB0, 0x40)) << "the god on the battle";

    game().battlePower = 12'345;
    driver().tap(god);
    ASSERT_TRUE(dialog.shown);
    stepSeconds(1);
    ASSERT_EQ(dialog.rewardLabel->getString(), "+2469000PTS");

    const engine::Image frame = capture("reward_dialog.png");
    const engine::Vec2 panel = onScreen(dialog.panel);
    EXPECT_TRUE(near(pixelAt(frame, panel.x - 200, panel.y + 20), 0x13, 0x26, 0x39)) << "the panel";
    const engine::Vec2 view = onScreen(dialog.viewButton);
    EXPECT_TRUE(near(pixelAt(frame, view.x - 110, view.y), 0x3A, 0x8F, 0x3A)) << "the view button";
    const engine::Vec2 big = onScreen(dialog.godSprite);
    EXPECT_TRUE(near(pixelAt(frame, big.x, big.y - 100), 0xD8, 0xB0, 0x50)) << "the god";
    // The offer's text, in its gold, across the panel's middle.
    const engine::Vec2 offer = onScreen(dialog.rewardLabel);
    int inked = 0;
    for (float x = offer.x - 80; x < offer.x + 80; ++x)
        inked += near(pixelAt(frame, x, offer.y), 255, 207, 77);
    EXPECT_GT(inked, 10) << "the offer reads";
}

}  // namespace
