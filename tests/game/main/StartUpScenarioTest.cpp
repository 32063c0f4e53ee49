#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "game/battle/TitleScene.h"
#include "game/main/GameApp.h"
#include "game/screens/OpeningScene.h"
#include "game/screens/SplashScene.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/main/ScenarioSupport.h"

using engine::Vec2;

namespace {

class StartUpScenarioTest : public scenario_test::ScenarioTest {};

// A player's first minutes on an empty store: the splash, the opening story, the main scene's
// loading screen and the tutorial up to the first base; then the app closes and opens again later.
TEST_F(StartUpScenarioTest, FirstLaunchThroughTheStoryAndTheTutorialToTheFirstBase) {
    ASSERT_TRUE(GameApp::getInstance()->applicationDidFinishLaunching());
    step();
    ASSERT_NE(dynamic_cast<SplashScene*>(running()), nullptr);

    // Three seconds of splash, a 0.3 s fade, and the story's first page.
    ASSERT_TRUE(stepUntil([] { return runningLayer<OpeningScene>() != nullptr; }, 4));
    OpeningScene& story = *runningLayer<OpeningScene>();
    stepSeconds(12);
    EXPECT_EQ(story.pageIndex, 1) << "the story turns its own pages";
    story.SkipBtnCallback(nullptr);
    EXPECT_TRUE(data().loadData("OPENING_PLAYED", false));

    ASSERT_TRUE(stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 1));
    EXPECT_TRUE(main().loading);
    ASSERT_TRUE(stepUntil([] { return !main().loading; }, 6)) << "the loading screen goes after 5 s";

    // The first pages, tapped through to the one that asks the player to watch.
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1));
    tapPagesUntil(TutorialStatus::WaitKillChance);
    EXPECT_FALSE(main().tutorialDialog->showing);
    int64_t scoreBefore = game().score;
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == 3; }, 120))
        << "the soldiers bring the first monster down";
    EXPECT_GT(game().score, scoreBefore) << "the points rose with the damage";

    // The cannon's pages, then the cannon: 20 taps fill its gauge, the cut-in plays and it fires.
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    tapPagesUntil(TutorialStatus::WaitCannonKill);
    EXPECT_FALSE(game().dialogOpen);
    step();
    for (int taps = 0; taps < 20; ++taps) {
        tapNode(lm().mainLayer->cannonButton);
        step();
    }
    EXPECT_FALSE(lm().mainLayer->cannonButton->isEnabled()) << "the gauge is full";
    ASSERT_TRUE(stepUntil([] { return main().cutInStarted; }, 2));
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == 7; }, 20))
        << "the shot kills, the next stage starts";
    EXPECT_EQ(game().bossLevel, 2);
    ASSERT_TRUE(leaveVictoryScreen()) << "the kill's victory screen, closed";

    // The base pages; the gift of 200 points; row 1's panel, its build button, the dialog's
    // purchase button.
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    EXPECT_EQ(tapPagesUntil(TutorialStatus::WaitBuildBase), 2000);
    ForwardBaseRow& row = *lm().row(1);
    stepSeconds(0.5);
    tapNode(row.toggleButton);
    stepSeconds(0.6);
    ASSERT_TRUE(row.menuShown);
    engine::MenuItem* build = firstButtonUnder(row.menuBatch);
    ASSERT_NE(build, nullptr);
    tapNode(build);
    step();
    ASSERT_TRUE(game().basePopupShown);
    stepSeconds(0.6);
    tapNode(lm().popUpDialog->purchaseButton);
    step(2);
    EXPECT_EQ(game().baseLevel[1], 1) << "the first base";
    EXPECT_EQ(tutorialStatus(), 9);

    // The store keeps the play every 5 s and when the app leaves.
    stepSeconds(5.5);
    EXPECT_EQ(stored("DATA_SAVE_USER_LATER_LEVEL_[1]"), "1");
    std::string savedScore = stored("DATA_SAVE_SCORE");
    GameApp::getInstance()->applicationDidEnterBackground();
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(game().score));
    EXPECT_NE(savedScore, "absent");
}

TEST_F(StartUpScenarioTest, ALaterLaunchSkipsTheStoryAndTheMoraleRisesBySteps) {
    data().saveData("OPENING_PLAYED", true);
    setTutorialStatus(20);
    driver().relaunch(1'700'100'000);
    EXPECT_EQ(tutorialStatus(), 20) << "the store outlives the process";

    ASSERT_TRUE(GameApp::getInstance()->applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 7))
        << "splash, then straight to the main scene";
    EXPECT_EQ(data().loadData("OPENING_PLAYED", false), true);
    ASSERT_TRUE(stepUntil([] { return !main().loading; }, 6));
    EXPECT_FALSE(main().tutorialDialog->showing);
    EXPECT_TRUE(main().mainMenu->isVisible()) << "past the tutorial the menu shows";

    int morale = game().morale;
    stepSeconds(3);
    EXPECT_GT(game().morale, morale) << "the morale rises while the battle runs";
}

}  // namespace
