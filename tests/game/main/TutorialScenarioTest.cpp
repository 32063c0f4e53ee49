#include <gtest/gtest.h>

#include "game/bases/ForwardBaseRow.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/BossAI.h"
#include "game/battle/MainLayer.h"
#include "game/main/GameApp.h"
#include "game/screens/OpeningScene.h"
#include "tests/game/main/ScenarioSupport.h"

using engine::Vec2;

namespace {

class TutorialScenarioTest : public scenario_test::ScenarioTest {
protected:
    // From the launch on an empty store through the story's skip to the end of the loading screen.
    void launchToTheBattle() {
        ASSERT_TRUE(GameApp::getInstance()->applicationDidFinishLaunching());
        ASSERT_TRUE(stepUntil([] { return runningLayer<OpeningScene>() != nullptr; }, 4));
        if (!data().loadData("OPENING_PLAYED", false)) runningLayer<OpeningScene>()->SkipBtnCallback(nullptr);
        ASSERT_TRUE(stepUntil([] { return runningLayer<TitleScene>() != nullptr; }, 4));
        ASSERT_TRUE(stepUntil([] { return !main().loading; }, 6));
    }
    static bool fingerAt(int subStep) { return game().fingerShown && game().tutorialSubStep == subStep; }
    // The finger's hint has run its wait, fade and move.
    void waitForFinger(int subStep, double seconds) {
        ASSERT_TRUE(stepUntil([subStep] { return fingerAt(subStep); }, seconds)) << "hint phase " << subStep;
        stepSeconds(seconds);
        EXPECT_TRUE(main().tapFinger->isVisible());
    }
    // The base dialog opens on the next tick and grows for half a second; then its purchase button.
    void buyInTheBaseDialog() {
        ASSERT_TRUE(stepUntil([] { return game().basePopupShown; }, 1));
        stepSeconds(0.6);
        tapNode(lm().popUpDialog->purchaseButton);
        step(2);
    }
    ForwardBaseRow& firstRow() { return *lm().row(1); }
};

// Every step of the guided tutorial, each wait ended by what the player or the battle does.
TEST_F(TutorialScenarioTest, ANewPlayerIsWalkedThroughTheWholeTutorial) {
    launchToTheBattle();
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1))
        << "page 0 once the loading ends";
    EXPECT_FALSE(main().mainMenu->isVisible());
    EXPECT_FALSE(main().captureBadge->isVisible());
    EXPECT_FALSE(main().heroNode->isVisible());
    tapPagesUntil(TutorialStatus::WaitKillChance);

    // The soldiers bring the monster's HP down while the player watches.
    step();
    EXPECT_TRUE(game().dialogOpen);
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == TutorialStatus::SoldiersExploded; }, 120));
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1));
    tapPagesUntil(TutorialStatus::WaitCannonKill);

    // The cannon's hint, then twenty taps on the mother base; the shot kills and, a second
    // after the kill, the next page's status is stored.
    EXPECT_FALSE(game().dialogOpen);
    waitForFinger(1, 2);
    for (int taps = 0; taps < 20; ++taps) {
        tapNode(lm().mainLayer->cannonButton);
        step();
    }
    EXPECT_EQ(game().tutorialSubStep, 7) << "the hinted taps were done";
    EXPECT_FALSE(game().fingerShown);
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == TutorialStatus::FirstKill; }, 20));
    ASSERT_TRUE(leaveVictoryScreen()) << "the kill's victory screen, closed";
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1));
    EXPECT_EQ(tapPagesUntil(TutorialStatus::WaitBuildBase), 2000) << "the gift for the first base";

    // The build hint's three phases: to row 1's toggle, to the build button, to the dialog.
    waitForFinger(2, 3);
    tapNode(firstRow().toggleButton);
    ASSERT_TRUE(stepUntil([] { return game().tutorialSubStep == 4; }, 1)) << "the panel slid in";
    stepSeconds(0.4);
    engine::MenuItem* build = firstButtonUnder(firstRow().menuBatch);
    ASSERT_NE(build, nullptr);
    tapNode(build);
    ASSERT_TRUE(stepUntil([] { return game().tutorialSubStep == 6; }, 1));
    buyInTheBaseDialog();
    EXPECT_EQ(game().baseLevel[1], 1);
    EXPECT_EQ(tutorialStatus(), TutorialStatus::BasesIntro);
    EXPECT_EQ(game().tutorialSubStep, 7);
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    tapPagesUntil(TutorialStatus::WaitBaseAttack);

    // The monster's forced fireball hits the new base; the game is held meanwhile.
    step();
    EXPECT_TRUE(game().dialogOpen);
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == TutorialStatus::BaseAttacked; }, 15));
    EXPECT_TRUE(game().categoryDisabled[1]);
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1));
    tapPagesUntil(TutorialStatus::WaitRepair);

    // The repair hint: the damaged row's banner, then the dialog's repair.
    waitForFinger(2, 3);
    tapNode(firstRow().damagedBanner);
    ASSERT_TRUE(stepUntil([] { return game().tutorialSubStep == 4; }, 1));
    buyInTheBaseDialog();
    EXPECT_EQ(tutorialStatus(), TutorialStatus::AttackAgain);
    EXPECT_FALSE(game().categoryDisabled[1]) << "repaired";
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 2));
    tapPagesUntil(TutorialStatus::WaitShootDown);

    // The second fireball, shot down by a tap while it flies.
    waitForFinger(1, 6);
    BossAI& boss = *lm().bossAI;
    ASSERT_TRUE(stepUntil([&boss] { return boss.fireballs[0] && boss.fireballInFlight[0]; }, 5));
    stepSeconds(0.5);
    tapNode(boss.fireballs[0].get());
    ASSERT_TRUE(stepUntil([] { return tutorialStatus() == TutorialStatus::CommanderTip; }, 3));
    ASSERT_TRUE(stepUntil([] { return main().tutorialDialog->showing; }, 1));
    tapPagesUntil(TutorialStatus::WaitFinish);

    // The battle ends the tutorial in the next frame; the HUD comes back whole.
    step();
    EXPECT_EQ(tutorialStatus(), TutorialStatus::Finished);
    EXPECT_FALSE(game().dialogOpen);
    step();
    EXPECT_TRUE(main().mainMenu->isVisible());
    EXPECT_TRUE(main().captureBadge->isVisible());
    main().gameNode->moveToTop();
    stepSeconds(2);
    EXPECT_TRUE(main().heroNode->isVisible());
}

TEST_F(TutorialScenarioTest, ARestartWhileWaitingForTheFirstBaseStartsItsHintAgain) {
    data().saveData("OPENING_PLAYED", true);
    setTutorialStatus(TutorialStatus::WaitBuildBase);
    game().tutorialSubStep = 4;
    game().fingerShown = true;
    driver().relaunch(1'700'000'600);
    launchToTheBattle();
    EXPECT_FALSE(main().tutorialDialog->showing) << "a waiting status shows no page";
    waitForFinger(2, 3);
    EXPECT_FLOAT_EQ(main().tapFinger->getScaleX(), -1) << "the build hint's first phase";
}

}  // namespace
