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
#include "tests/game/GameTestSupport.h"

using engine::Vec2;

namespace {

// A player's first minutes, through the screens and the touches a player would use, on an empty
// store: the splash, the opening story, the main scene's loading screen and the tutorial up to the
// first base; then the app closes and opens again later.
class StartUpScenarioTest : public game_test::GameFixture {
protected:
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = running();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }
    static TitleScene& main() { return *TitleScene::getInstance(); }
    static LayerManager& lm() { return *main().gameNode->layerManager; }
    static Vec2 worldOf(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
    void tapNode(engine::Node* node) { driver().tap(worldOf(node)); }

    // Steps until the condition holds, at most the given seconds; true if it did.
    template <typename Condition>
    bool stepUntil(Condition done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !done(); --frames)
            step();
        return done();
    }

    // Taps the tutorial's pages until the stored status is the one wanted: a first tap on a page
    // still uncovering its lines shows it whole, the next turns it.
    void tapPagesUntil(int status) {
        for (int taps = 0; taps < 10 && tutorialStatus() != status; ++taps) {
            ASSERT_TRUE(main().tutorialDialog->showing) << "at status " << tutorialStatus();
            driver().tap(Game::SCREEN_CENTER);
            step();
        }
        ASSERT_EQ(tutorialStatus(), status);
    }
    // The stored step's fade-out, during which the dialog still takes every touch.
    void stepThroughFadeOut() {
        ASSERT_TRUE(stepUntil([] { return !main().tutorialDialog->showing; }, 1));
    }

    // The first item of the first menu under the node: a panel's one button.
    static engine::MenuItem* firstButtonUnder(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                if (menu->getChildrenCount() > 0)
                    return dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
            }
            if (engine::MenuItem* found = firstButtonUnder(child)) return found;
        }
        return nullptr;
    }
};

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
    tapPagesUntil(2);
    stepThroughFadeOut();
    int64_t scoreBefore = game().score;
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == 3; }, 120))
        << "the soldiers bring the first monster down";
    EXPECT_GT(game().score, scoreBefore) << "the points rose with the damage";

    // The cannon's pages, then the cannon: 20 taps fill its gauge, the cut-in plays and it fires.
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    tapPagesUntil(6);
    EXPECT_FALSE(game().dialogOpen);
    stepThroughFadeOut();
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

    // The base pages; the gift of 200 points; row 1's panel, its build button, the dialog's
    // purchase button.
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    int64_t scoreAtPage = game().score;
    tapPagesUntil(8);
    EXPECT_EQ(game().score - scoreAtPage, 2000);
    stepThroughFadeOut();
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
