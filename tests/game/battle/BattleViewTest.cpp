/*
 * Checks how the battle view scrolls, grows with the stage, shows its warning bars and passes
 * touches on. Offset 0 shows the mother base at the bottom, and the offset falls below zero
 * towards the monster at the top. The tests set an offset or ask for a move, step some frames and
 * read the offset back; the pins, the focus scroll and the bars advance in the view's update, so
 * it has to be running.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"
#include "engine/core/Action.h"
#include "engine/core/Texture2D.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/battle/SpecialUnitManager.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

class BattleViewTest : public battle_test::BattlefieldTest {
protected:
    float contentHeight() { return view().scrollView->getContentSize().height; }
    // Read afresh at each use, because the battlefield grows with a kill and its top end moves.
    float top() { return view().GetMinOffsetY(); }
    // Monster 1 is drained, the cannon shot kills it, and the kill runs to its end.
    void killTheMonster() {
        boss().getAttack(boss().NowBossHp());
        // Draining the HP to 0 does not kill by itself; the next tick takes the shot from this
        // flag and finishes the monster.
        game().cannonFired = true;
        stepSeconds(2.4 + 3 * kFrame);
    }
};

TEST_F(BattleViewTest, TheBattlefieldGrowsARowAtEachKillAndTheVictoryScreenFollowsASecondLater) {
    build({.tutorialStatus = 6, .drive = false});
    // The height is 1155 plus 250 for each stage: 1405 at stage 1, 1655 at stage 2.
    EXPECT_EQ(contentHeight(), 1405);
    EXPECT_EQ(view().GetOffsetY(), 0) << "the mother base";
    // The update starts only now, so the offset checked above is the one the build itself left.
    main_->schedule([this](float dt) { view().update(dt); }, "battle view");

    killTheMonster();
    EXPECT_EQ(game().enableLevel, 2);
    EXPECT_EQ(game().bossLevel, 2);
    EXPECT_EQ(contentHeight(), 1655);
    EXPECT_EQ(boss().level, 2) << "the next monster came in the kill's frame";
    EXPECT_FALSE(boss().checkBossDead());
    EXPECT_TRUE(lm().row(2)->wallRoot->isVisible()) << "row 2 opened";
    EXPECT_TRUE(owner_.victoryCaptures.empty());

    stepSeconds(1);
    ASSERT_EQ(owner_.victoryCaptures.size(), 1u);
    EXPECT_EQ(owner_.victoryCaptures[0]->getPixelsWide(), 640);
    EXPECT_EQ(owner_.victoryCaptures[0]->getPixelsHigh(), 960);
    EXPECT_TRUE(game().killBossShown);
    EXPECT_EQ(tutorialStatus(), 7);
    EXPECT_FALSE(game().dialogOpen);
    stepSeconds(0.5);
    EXPECT_EQ(view().GetOffsetY(), top()) << "moved to the new monster";
}

TEST_F(BattleViewTest, TheBattleGoesOnWithTheNextMonsterUnderTheVictoryScreen) {
    build();
    killTheMonster();
    // One second until the victory screen, then half a second for the move to the new monster.
    stepSeconds(1.5);
    EXPECT_EQ(owner_.victoryCaptures.size(), 1u);
    EXPECT_EQ(boss().level, 2);
    EXPECT_EQ(view().GetOffsetY(), top());
}

TEST_F(BattleViewTest, TheTutorialPinsTheViewAndTheHeroHoldsItAtTheTop) {
    struct Case {
        int status;
        float offset;  // -1: left where it was
        bool draggable;
    };
    for (const Case& c : {Case{6, -1, false}, Case{8, 0, false}, Case{13, -1, false}, Case{15, 1, false},
                          Case{20, -1, true}}) {
        build({.tutorialStatus = c.status});
        // A starting point away from the mother base, so that a view left alone and one pinned to
        // 0 give different results.
        view().scrollView->setContentOffset(Vec2(0, -200));
        step();
        // Status 6 keeps -200, status 8 gives 0 and status 15 gives the top.
        float expected = c.offset == -1 ? -200 : c.offset == 0 ? 0 : top();
        EXPECT_EQ(view().GetOffsetY(), expected) << "status " << c.status;
        EXPECT_EQ(view().scrollView->isTouchEnabled(), c.draggable) << "status " << c.status;
        view_.reset();
    }

    build();
    lm().addSpUnit(0, 3.8f);
    step();
    EXPECT_EQ(view().GetOffsetY(), top());
    EXPECT_FALSE(view().scrollView->isTouchEnabled());
    view().moveToBottom();
    view().movetoEmemy();
    stepSeconds(0.5);
    EXPECT_EQ(view().GetOffsetY(), top()) << "the moves do nothing while the hero works";
    EXPECT_FALSE(view().moving);
}

TEST_F(BattleViewTest, ASecondMoveWithinHalfASecondDoesNothing) {
    build();
    // Both calls come in the same frame; the second is refused, so the view ends at the top.
    view().moveToTop();
    view().moveToBottom();
    stepSeconds(0.3);
    EXPECT_EQ(view().GetOffsetY(), top());
    // The scroll is over after 0.3 s, but a new move is accepted only once the full half second
    // has passed.
    stepSeconds(0.2 + kFrame);
    view().moveToBottom();
    stepSeconds(0.3);
    EXPECT_EQ(view().GetOffsetY(), 0);
}

TEST_F(BattleViewTest, SixWarningBarsAColumnFadeAndScrollWhileTheWarningIsOn) {
    build();
    ASSERT_EQ(view().rightBars.size(), 6u);
    ASSERT_EQ(view().leftBars.size(), 6u);
    for (auto& bar : view().rightBars)
        EXPECT_FALSE(bar->isVisible());
    float h = view().rightBars[0]->getContentSize().height;
    float y = view().rightBars[1]->getPositionY();
    EXPECT_EQ(y, h - h * 0.5f);
    view().setWarningEnable(true);
    // The running fade is kept to compare later: the same pointer shows that the second switch-on
    // did not replace it.
    engine::Action* fading = view().rightBars[0]->getActionByTag(engine::Action::INVALID_TAG);
    view().setWarningEnable(true);
    EXPECT_EQ(view().rightBars[0]->getNumberOfRunningActions(), 1u) << "a second switch-on restarts nothing";
    EXPECT_EQ(view().rightBars[0]->getActionByTag(engine::Action::INVALID_TAG), fading);
    step(2);
    EXPECT_TRUE(view().leftBars[0]->isVisible());
    // Two frames at 3 points each; the right column moves up while the left moves down.
    EXPECT_EQ(view().rightBars[1]->getPositionY(), y + 6);
    EXPECT_EQ(view().leftBars[1]->getPositionY(), y - 6);
    view().setWarningEnable(false);
    EXPECT_FALSE(view().rightBars[0]->isVisible());
    EXPECT_EQ(view().rightBars[0]->getNumberOfRunningActions(), 0u);
}

TEST_F(BattleViewTest, TheFocusScrollSpeedsUpTowardsTheFireballAndEndsThere) {
    game().baseLevel[1] = 1;
    build();
    engine::Random::script({150});
    boss().AttackEnemy(1);
    step();
    view().movetoEmemy();
    EXPECT_EQ(view().focusDirection, 1) << "the fireball is above the view";
    step();
    // The steps of 30 and then 35 fit a factor that starts at 6 and grows by 1 a frame, times 5.
    EXPECT_EQ(view().GetOffsetY(), -30);
    step();
    EXPECT_EQ(view().GetOffsetY(), -30 - 35);
    stepSeconds(1);
    EXPECT_EQ(view().focusDirection, 0);
    // This offset would put the fireball at the bottom edge of the view; the scroll may stop up to
    // 100 points short of it.
    float target = -boss().myEnemyPoint().y;
    EXPECT_LE(view().GetOffsetY(), target + 100) << "near the fireball";
}

TEST_F(BattleViewTest, TheFocusScrollEndsWhenTheFireballIsGone) {
    game().baseLevel[1] = 1;
    build();
    view().scrollView->setContentOffset(Vec2(0, top()));
    engine::Random::script({150});
    boss().AttackEnemy(1);
    // Long enough for the fireball to fall out of the view from the top, but it is still in
    // flight.
    stepSeconds(3);
    view().movetoEmemy();
    ASSERT_EQ(view().focusDirection, 2) << "the fireball is below the top";
    boss().removeEnemy(0);
    step();
    EXPECT_EQ(view().focusDirection, 0) << "nothing is left to follow";
    float held = view().GetOffsetY();
    // If the scroll were still following something, the next update would move the view away from
    // this offset.
    view().scrollView->setContentOffset(Vec2(0, held + 50));
    step();
    EXPECT_EQ(view().GetOffsetY(), held + 50) << "the view is free again";
}

TEST_F(BattleViewTest, TheIdleFocusFactorStopsGrowingLongBeforeItCouldOverflow) {
    build();
    view().focusSpeed = 999'998;
    step(3);
    // Three more frames would give 1,000,001, so the factor stops at its cap.
    EXPECT_EQ(view().focusSpeed, 1'000'000);
    view().movetoEmemy();
    EXPECT_EQ(view().focusSpeed, 6) << "every scroll starts afresh";
}

TEST_F(BattleViewTest, ATapOnTheBattlefieldIsHandledOnce) {
    build();
    // The two counters tell the paths apart: one counts touches the scroll view passes on, the
    // other those that reach the scene's own listener. A tap that raised both would have been
    // handled twice.
    driver().tap(Vec2(100, 400));
    EXPECT_EQ(mainScene().forwarded, 1) << "through the scroll view";
    EXPECT_EQ(mainScene().ownListener, 0) << "the view swallowed it";
    driver().tap(Vec2(100, 940));
    EXPECT_EQ(mainScene().forwarded, 1);
    EXPECT_EQ(mainScene().ownListener, 1) << "above the view, in the top bar";
}

}  // namespace
