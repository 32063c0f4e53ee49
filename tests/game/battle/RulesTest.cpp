/*
 * Checks the battle's arithmetic through static functions of LayerManager and CharAI, with no
 * scene or fixture. The tables sit on the points where rounding, a lower limit, an overflow or a
 * division by zero would change the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/CharAI.h"
#include "game/battle/LayerManager.h"

namespace {

TEST(BattleRules, DamageAndIncomeOfOneTickFollowPowerAndMorale) {
    struct Case {
        int64_t power;
        int32_t morale;
        int64_t damage;
        int64_t income;
    };
    // Morale counts in whole tenths and the result is cut last: 1000 at 59 gives 1000 * 0.5 = 500.
    // Income is not twice the cut damage: 1 at 150 deals 1 but earns 1 * 1.5 * 2 = 3.
    for (const Case& c : {Case{1, 100, 1, 2}, Case{1, 95, 0, 1}, Case{1, 150, 1, 3},
                          Case{1000, 120, 1200, 2400}, Case{1000, 59, 500, 1000}}) {
        EXPECT_EQ(LayerManager::damageOfTick(c.power, c.morale), c.damage) << c.power << " at " << c.morale;
        EXPECT_EQ(LayerManager::incomeOfTick(c.power, c.morale, 2), c.income)
            << c.power << " at " << c.morale;
    }
}

TEST(BattleRules, RowSpawnPassesAreTheTenthOfTheBasesRoundedUp) {
    for (auto [bases, passes] : {std::pair{1, 1}, {10, 1}, {11, 2}, {20, 2}, {270, 27}})
        EXPECT_EQ(LayerManager::spawnPassesFor(bases), passes) << bases;
}

TEST(BattleRules, TheMotherBaseChainSpeedsUpWithPowerDownToTwentyASecond) {
    struct Case {
        int64_t power;
        int32_t stage;
        float interval;
    };
    // The cases fit 1.2 - 0.02 * stage - 0.0005 * power with a floor of 0.05: stage 5 at 1000
    // gives 1.2 - 0.1 - 0.5 = 0.6, while 2500 at stage 1 would fall to -0.07.
    for (const Case& c : {Case{1, 1, 1.1795f}, Case{1000, 5, 0.6f}, Case{2500, 1, 0.05f},
                          Case{2260, 1, 0.05f}, Case{1900, 10, 0.05f}, Case{0, 10, 1.0f}})
        EXPECT_NEAR(LayerManager::motherSpawnInterval(c.power, c.stage), c.interval, 1e-5f)
            << c.power << " at stage " << c.stage;
}

TEST(BattleRules, TheHerosFinalBlowGrowsWithTheCombo) {
    // The values fit power * combo * (1 + combo / 100): 1050 * 41 * 1.41 = 60700.5, cut to 60700.
    EXPECT_EQ(LayerManager::finalBlowOf(1050, 41), 60'700) << "40 taps and the time-up hit";
    EXPECT_EQ(LayerManager::finalBlowOf(1050, 1), static_cast<int64_t>(1050.0f * 1.01f)) << "no tap at all";
    EXPECT_EQ(LayerManager::finalBlowOf(1050, 0), 0);
    EXPECT_EQ(LayerManager::finalBlowOf(INT64_MAX, 300), INT64_MAX) << "stops at the int64 limit";
}

TEST(BattleRules, AHeadingStaysDefinedForASoldierLevelWithItsAim) {
    EXPECT_EQ(CharAI::headingOf(0, 0), 0.0f) << "straight below at the same height: no 0 / 0";
    // At height difference 0 the quotient is infinite and tanh takes it to 1, hence the full 100
    // with the sign of the sideways offset.
    EXPECT_FLOAT_EQ(CharAI::headingOf(30, 0), 100.0f);
    EXPECT_FLOAT_EQ(CharAI::headingOf(-30, 0), -100.0f);
    EXPECT_FLOAT_EQ(CharAI::headingOf(0, 200), 0.0f);
    EXPECT_FLOAT_EQ(CharAI::headingOf(100, 200), std::tanh(0.5f) * 100);
}

}  // namespace
