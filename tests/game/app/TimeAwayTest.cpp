#include <gtest/gtest.h>

#include "game/app/TimeAway.h"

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

}  // namespace
