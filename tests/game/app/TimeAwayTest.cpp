#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/app/TimeAway.h"
#include "game/common/Int64Math.h"

namespace {

TEST(TimeAwayTest, TheSpanIsTheTimeTheMoraleTakesToReachItsFloor) {
    struct Case {
        int morale;
        int64_t span;
    };
    for (const Case& c : {Case{50, 0}, Case{60, 3600}, Case{100, 18000}, Case{120, 21600}, Case{150, 27000},
                          Case{40, -3600}}) {
        EXPECT_EQ(time_away::spanToFloor(c.morale), c.span) << c.morale;
        if (c.span > 0) {
            EXPECT_GT(time_away::moraleAfter(c.morale, static_cast<float>(c.span - 1)), 50.0f) << c.morale;
            EXPECT_EQ(time_away::moraleAfter(c.morale, static_cast<float>(c.span)), 50.0f) << c.morale;
        }
    }
}

TEST(TimeAwayTest, TheKeptMoraleFollowsOneCurveThatNeverRisesOrFallsBelowFifty) {
    struct Case {
        int morale;
        int64_t away;
        int kept;
    };
    const Case cases[] = {
        {100, 3600, 90},  {150, 28800, 50},           {120, 1000, 114}, {150, 9000, 100},
        {150, 9360, 99},  {150, 9000 + 360 * 50, 50}, {60, 7200, 50},   {100, 0, 100},
        {130, 5400, 100}, {100, 1'000'000'000, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(time_away::keptMorale(c.morale, c.away), c.kept) << c.morale << " for " << c.away << " s";
    for (int morale : {60, 100, 101, 120, 150}) {
        float before = time_away::moraleAfter(morale, 0);
        EXPECT_EQ(before, static_cast<float>(morale));
        for (int second = 1; second <= 30000; ++second) {
            float now = time_away::moraleAfter(morale, static_cast<float>(second));
            ASSERT_LE(now, before) << morale << " at " << second << " s";
            ASSERT_GE(now, 50.0f);
            before = now;
        }
    }
}

TEST(TimeAwayTest, TheSpanCreditsWhatTheFallingMoraleEarns) {
    // At 500 a second and morale 100 a second earns 100 - ceil(s / 360) tenths (100 at 0 s): the
    // first hour earns 100 + 3599 x 100 - (360 x 45 + 359 x 10).
    int64_t earned = 0;
    for (int second = 0; second < 3600; ++second)
        earned += time_away::creditPerSecond(500, time_away::moraleAfter(100, static_cast<float>(second)));
    EXPECT_EQ(earned, 340210);
    EXPECT_EQ(time_away::creditPerSecond(0, 150), 0);
    EXPECT_GT(time_away::creditPerSecond(std::numeric_limits<int64_t>::max(), 150), 0);
}

TEST(TimeAwayTest, TheMonsterLosesAndRegainsOverTheSpan) {
    struct Case {
        int64_t hp;
        int64_t regen;
        int64_t seconds;
        int64_t left;
    };
    // At 1000 and morale 100 the monster loses 100 tenths a second; it regains at 0 s and 5 s.
    const Case cases[] = {
        {10'000, 30, 10, 9'060},
        {10'000, 30, 0, 10'000},
        // Below 0 it is 0, and regains nothing after.
        {150, 30, 10, 0},
        // Exactly 0 regains nothing either.
        {100, 30, 10, 0},
        // The kill chance on leaving: a dead monster stays dead.
        {0, 1'000, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(time_away::monsterHpOverSpan(c.hp, 1000, 100, c.regen, c.seconds), c.left)
            << c.hp << " for " << c.seconds;
}

// The tail as a second-by-second replay, the rule the faster form must agree with.
int64_t tailSecondBySecond(int64_t hp, int64_t power, int64_t regen, int64_t seconds) {
    for (int64_t second = 0; second < seconds; ++second) {
        if (hp <= 0) continue;
        hp = truncateToInt64(static_cast<float>(hp) -
                             static_cast<float>(multiplySaturating(power, 50)) / 100 / 10);
        if (second % 5 == 0) hp = addSaturating(hp, regen);
        if (hp <= 0) return 0;
    }
    return hp;
}

TEST(TimeAwayTest, TheTailAgreesWithTheSecondBySecondReplay) {
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMonth = 30 * 86400;
    struct Case {
        int64_t hp;
        int64_t power;
        int64_t regen;
        int64_t seconds;
    };
    const Case cases[] = {
        {1'000'000, 1'000, 0, kMonth},            // dies
        {10'000, 1'000, 250, kMonth},             // regains what it loses
        {10'000, 1'000, 250, kMonth + 3},         // the same, ending in a part cycle
        {1'000'000'000'000, 100, 3, kMonth + 4},  // the losses below the float's spacing
        {10'000, 1'000, 251, kMonth},             // gains a tenth a cycle
        {10'000, 1'000, 249, 1'003},              // loses a tenth a cycle, in part cycles
        {1'000'000'000'000, 100, 3, kMonth},      // the losses below the float's spacing
        {(int64_t{1} << 23) + 7, 10, 2, kMonth},  // half-tenth losses, rounded by parity
        {(int64_t{1} << 24) - 3, 3, 1, kMonth},   // across the float's last exact integer
        {1, 0, int64_t{1} << 40, kMonth},         // regeneration alone, up to the largest HP
        {kLargest, kLargest, kLargest, kMonth},   // saturating everywhere
        {kLargest, 1, 0, 7},
        {5'000, 1'000, 1'000'000, 12},
        {0, 1'000, 1'000, 100},  // already dead: nothing
        {-5, 1'000, 1'000, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(time_away::monsterHpOverTail(c.hp, c.power, c.regen, c.seconds),
                  tailSecondBySecond(c.hp, c.power, c.regen, c.seconds))
            << c.hp << " at " << c.power << " regaining " << c.regen << " for " << c.seconds;
    }
}

}  // namespace
