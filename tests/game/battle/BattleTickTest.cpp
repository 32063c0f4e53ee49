/*
 * Checks the battle's periodic damage and income ticks, and what a kill, a monster's entrance, the
 * attack schedule, a dialog request and a tap on a fireball change in the game state. Damage comes
 * off the monster's HP and income goes to the score, each with its own enable flag and countdown.
 * Several tests build with the view's update switched off, set those flags and countdowns, and
 * call the processes by hand, so that a change can be tied to one call. The others step frames and
 * let the view do the work.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleTestSupport.h"
#include "engine/base/Random.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/battle/SpecialUnitManager.h"

using battle_test::kFrame;
using engine::Vec2;

namespace {

class BattleTickTest : public battle_test::BattlefieldTest {
protected:
    // Monster 5: HP enough for every tick here.
    void buildAtMonster5(battle_test::BuildOptions options = {}) {
        // The monster number must be set before the build, which creates the monster from it.
        game().bossLevel = 5;
        // This overrides what the caller passed: with the view's update running too, extra ticks
        // would mix with the ones called by hand.
        options.drive = false;
        build(options);
    }
};

TEST_F(BattleTickTest, TicksFireOnEveryEighthFrameFromTheirFirstRunningFrame) {
    buildAtMonster5();
    lm().hitEnabled = lm().coinEnabled = true;
    // The build leaves this flag set; the hit at frame 8 would then deal nothing and the list
    // would start at 16.
    lm().skipNextHit = false;
    game().battlePower = 10;
    std::vector<int> hits;
    std::vector<int> pays;
    for (int frame = 1; frame <= 24; ++frame) {
        int64_t hp = boss().NowBossHp();
        int64_t score = game().score;
        lm().hitProcess(kFrame);
        lm().coinProcess(kFrame);
        if (boss().NowBossHp() != hp) hits.push_back(frame);
        if (game().score != score) pays.push_back(frame);
    }
    EXPECT_EQ(hits, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(pays, (std::vector<int>{8, 16, 24}));
    // Power 10 at morale 100 deals 10 a tick and pays 20, three times over.
    EXPECT_EQ(game().score, 3 * 20);
}

TEST_F(BattleTickTest, OneTickDealsPowerTimesMoraleAndPaysTwiceThat) {
    buildAtMonster5();
    lm().hitEnabled = lm().coinEnabled = true;
    lm().skipNextHit = false;
    struct Case {
        int64_t power;
        int32_t morale;
        int64_t damage;
        int64_t income;
    };
    // Income is doubled before the fraction is dropped, so it is not always twice the damage
    // dealt: power 1 at morale 95 deals 0.95, cut to 0, but pays 1.9, cut to 1.
    for (const Case& c :
         {Case{1, 100, 1, 2}, Case{1, 95, 0, 1}, Case{1, 150, 1, 3}, Case{1000, 120, 1200, 2400}}) {
        game().battlePower = c.power;
        game().morale = c.morale;
        // A countdown at zero makes the very next call tick, with no frames to wait through.
        lm().hitCountdown = lm().coinCountdown = 0;
        int64_t hp = boss().NowBossHp();
        int64_t score = game().score;
        lm().hitProcess(kFrame);
        lm().coinProcess(kFrame);
        EXPECT_EQ(hp - boss().NowBossHp(), c.damage) << c.power << " at " << c.morale;
        EXPECT_EQ(game().score - score, c.income) << c.power << " at " << c.morale;
        EXPECT_FLOAT_EQ(lm().hitCountdown, 0.1f);
    }
}

TEST_F(BattleTickTest, TheFirstDamageTickAfterANewMonsterDealsNothing) {
    buildAtMonster5();
    game().battlePower = 100;
    lm().hitEnabled = lm().coinEnabled = true;
    EXPECT_TRUE(lm().skipNextHit) << "the build made monster 5";
    int64_t hp = boss().NowBossHp();
    lm().hitCountdown = lm().coinCountdown = 0;
    lm().hitProcess(kFrame);
    lm().coinProcess(kFrame);
    EXPECT_EQ(boss().NowBossHp(), hp);
    EXPECT_EQ(game().score, 200) << "the income tick is not skipped";
    // The skip is used up by one tick, so the same call now deals its full 100.
    lm().hitCountdown = 0;
    lm().hitProcess(kFrame);
    EXPECT_EQ(boss().NowBossHp(), hp - 100);
}

TEST_F(BattleTickTest, TheDamageTickStartsFiveSecondsAfterAMonsterAndTheIncomeTickAtOnce) {
    game().bossLevel = 5;
    build();
    EXPECT_TRUE(lm().coinEnabled) << "the battle loops started at status 20";
    EXPECT_FALSE(lm().hitEnabled);
    // The build has already run the first frame, so one frame less than 5 s completes the five
    // seconds.
    stepSeconds(5 - kFrame);
    EXPECT_TRUE(lm().hitEnabled);
    EXPECT_EQ(game().battlePower, 1) << "the mother base alone";
}

TEST_F(BattleTickTest, ABaseDialogRequestOpensOnTheNextTick) {
    build();
    game().popupRequest = 0;
    EXPECT_FALSE(game().basePopupShown);
    step();
    // The tick takes the request and puts back -1, which stands for no request pending.
    EXPECT_EQ(game().popupRequest, -1);
    EXPECT_TRUE(game().basePopupShown);
    EXPECT_TRUE(game().dialogOpen);
    EXPECT_TRUE(lm().popUpDialog->rootNode->isVisible());
}

TEST_F(BattleTickTest, AKillRaisesTheStageUpToTenAndTheMonsterNumberOnce) {
    struct Case {
        int stage;
        int stageAfter;
    };
    for (const Case& c : {Case{1, 2}, Case{10, 10}}) {
        game().enableLevel = c.stage;
        buildAtMonster5();
        // The second call for the same monster must change nothing: stage 1 ends at 2 and not 3,
        // monster 5 at 6 and not 7.
        lm().KilledBoss();
        lm().KilledBoss();
        EXPECT_EQ(game().enableLevel, c.stageAfter);
        EXPECT_EQ(game().bossLevel, 6) << "built at monster 5";
        EXPECT_EQ(data().loadData("DATA_SAVE_USER_ENABLED_LATER", 0), c.stageAfter);
        EXPECT_EQ(data().loadData("DATA_SAVE_USER_AddBossLv", 0), 6);
        // The old view goes before the next build; otherwise the new GameNode would be constructed
        // while the old one still exists.
        view_.reset();
    }
}

TEST_F(BattleTickTest, AMonsterMakesItsEntranceOnlyTheFirstTimeItIsMade) {
    game().bossLevel = 3;
    build({.tutorialStatus = 20, .drive = false, .entrance = true});
    Vec2 home = boss().homePos;
    EXPECT_EQ(boss().getPosition(), home + Vec2(0, 1000)) << "above the battlefield, to walk in";
    // The flag counts as true until the monster has been made once, hence the default; the stored
    // false is what makes the next call place it without an entrance.
    EXPECT_EQ(data().loadData("MY_BOSS_Created_BY_LEVEL_[3]", true), false);
    lm().AddBossByLv(3);
    EXPECT_EQ(boss().getPosition(), home) << "placed at once";
}

TEST_F(BattleTickTest, TheAttackScheduleThrowsAtUndamagedRowsAndGoesOnInEveryCase) {
    // Row 1 is the one row given bases, so marking it damaged leaves the monster no target.
    game().baseLevel[1] = 2;
    buildAtMonster5();
    struct Case {
        const char* what;
        bool heroActive;
        bool dead;
        bool rowDamaged;
        int status;
        bool thrown;
        // True when the callback leaves one more action running on the battle layer, which is its
        // next round.
        bool goesOn;
    };
    for (const Case& c : {Case{"a row with bases", false, false, false, 20, true, true},
                          Case{"the hero is active", true, false, false, 20, false, true},
                          Case{"the monster is dead", false, true, false, 20, false, true},
                          Case{"no undamaged row", false, false, true, 20, false, true},
                          Case{"the tutorial's forced attack", false, false, false, 15, true, false}}) {
        data().saveData("DATA_SAVE_TUTORIAL_STATUS", c.status);
        lm().spUnitManager->active = c.heroActive;
        boss().dead = c.dead;
        lm().row(1)->damaged = c.rowDamaged;
        std::size_t scheduled = lm().battleLayer->getNumberOfRunningActions();
        // The row pick and the fireball's x.
        engine::Random::script({0, 150});
        lm().randBossAttackOrShieldCallBack(nullptr);
        // A case that throws nothing may leave scripted numbers behind, and the next case must not
        // draw them.
        engine::Random::clearScript();
        EXPECT_EQ(boss().isFireEnemy(), c.thrown) << c.what;
        EXPECT_EQ(lm().battleLayer->getNumberOfRunningActions(), scheduled + (c.goesOn ? 1 : 0)) << c.what;
        boss().dead = false;
        lm().row(1)->damaged = false;
        lm().spUnitManager->active = false;
        // A fireball still in flight would make isFireEnemy true in the next case, even if that
        // case threw nothing.
        for (int slot = 0; slot < 3; ++slot)
            if (boss().fireballInFlight[slot]) boss().removeEnemy(slot);
    }
}

TEST_F(BattleTickTest, ATapOnAFireballTravelsFromTheViewToTheMonsterOnce) {
    build();
    view().scrollView->setContentOffset(view().scrollView->minContainerOffset());
    engine::Random::script({150});
    boss().AttackEnemy(1);
    stepSeconds(0.8);
    driver().tap(onScreen(boss().fireballs[0]->getPosition()));
    EXPECT_TRUE(boss().fireballLocked[0]) << "a rocket is on its way";
    // The kill is counted when the rocket locks on, not when it hits.
    EXPECT_EQ(data().loadData("TOTAL_KILL_ENEMY_COURT", 0), 1);
    EXPECT_EQ(mainScene().forwarded, 1) << "the main scene hears it through the view";
    EXPECT_EQ(mainScene().ownListener, 0) << "the view swallowed it";
}

}  // namespace
