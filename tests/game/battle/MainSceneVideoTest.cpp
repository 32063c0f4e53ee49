/*
 * Puts the video god on the running main scene and checks where he stands, what a tap on him does
 * and what sends him away. build() sets the saved state and the video-ready answer before the
 * scene runs, and the tests then read men().state, which is 2 while he stands there and 0 when he
 * is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SpecialUnitManager.h"
#include "game/battle/TitleScene.h"
#include "game/ui/PagedScrollView.h"
#include "tests/game/video/VideoTestSupport.h"

using engine::Vec2;

namespace {

// The video god where the game puts him: on the main scene's battle view, with the recording
// double answering that the AdMob video is loaded.
class MainSceneVideoTest : public game_test::JvmGameFixture {
protected:
    TitleScene& build(int tutorialStatus) {
        game().initData();
        setTutorialStatus(tutorialStatus);
        data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
        // Given before the scene runs, because the god comes in the first frames.
        bridge_test::answer("isAdmobVideoReady", "true");
        driver().runScene(TitleScene::scene());
        return *TitleScene::getInstance();
    }
    static GameNode& view() { return *TitleScene::getInstance()->gameNode; }
    static videoMen& men() { return *view().videoMgr->men; }
    static Vec2 onScreen(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
};

TEST_F(MainSceneVideoTest, TheGodStandsOnTheBattleViewAndATapThroughTheSceneOpensHisDialog) {
    TitleScene& scene = build(20);
    engine::Node* dialog = view().videoMgr->getVideoDialog();
    EXPECT_EQ(dialog->getParent(), &scene);
    EXPECT_EQ(dialog->getLocalZOrder(), 3010);

    stepSeconds(5);
    ASSERT_EQ(men().state, 2) << "the countdown ran out long ago: the god came in the first frames";
    EXPECT_EQ(men().holder->getParent(), view().rootNode.get());
    const Vec2 god = onScreen(men().holder.get());
    EXPECT_EQ(god, Vec2(video_test::kGodX, video_test::kGodY));
    // Scrolled to the far end, the battlefield moves beneath him; his holder hangs on rootNode and
    // not in the scrolled content, so his place on the screen stays.
    view().scrollView->setContentOffset(view().scrollView->minContainerOffset());
    step();
    EXPECT_EQ(onScreen(men().holder.get()), god) << "he does not scroll with the battlefield";

    driver().tap(god);
    EXPECT_TRUE(view().videoMgr->isShown());
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_EQ(men().state, 0);
}

TEST_F(MainSceneVideoTest, TheSuperHeroTakesTheGodAwayAndTheTutorialKeepsHimAway) {
    build(20);
    stepSeconds(5);
    ASSERT_EQ(men().state, 2);
    view().layerManager->addSpUnit(SpecialUnitManager::kSuperHero, 3.8f);
    step();
    EXPECT_EQ(men().state, 0);

    // A new game at tutorial status 5. The 10 s are twice the wait after which he stood there at
    // status 20.
    start({});
    build(5);
    stepSeconds(10);
    EXPECT_EQ(men().state, 0) << "the tutorial is not over";
}

}  // namespace
