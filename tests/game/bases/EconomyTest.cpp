/*
 * Pins the results of the economy formulas: build price, affordability, payment, attack per row
 * and repair cost. The tests hand plain numbers to free functions, so they need no battle and
 * share no state. Scores count tenths of a point while prices are whole points, and many of the
 * edge cases come from that difference, from single-precision rounding or from the int64 limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/bases/BaseEconomy.h"

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

TEST(BuildPrice, FollowsTheFirstPriceThenGrowsTheBasePriceInSinglePrecision) {
    struct Case {
        int row;
        int32_t count;
        int64_t price;
    };
    // Each price grows from the truncated one before it: in row 1, 52 times 1.15 is 59.8, so 59,
    // and 59 leads to 67. Raising 40 to its final price in one go would give 60 for four bases. In
    // row 8 the factor is 1.13, and 275,895,411 lands on the nearby float 275,895,424.
    const Case cases[] = {
        {1, 0, 200},         {1, 1, 40},         {1, 2, 46},         {1, 3, 52},         {1, 4, 59},
        {1, 5, 67},          {1, 6, 77},         {1, 7, 88},         {1, 10, 133},       {1, 20, 529},
        {1, 50, 34831},      {1, 100, 37741612}, {8, 1, 244155231},  {8, 2, 275895424},  {8, 3, 311761824},
        {9, 0, 44219755031}, {9, 1, 4210987751}, {9, 2, 4674196480}, {9, 3, 5188358144},
    };
    for (const Case& c : cases)
        EXPECT_EQ(economy::buildPrice(c.row, c.count), c.price) << "row " << c.row << " with " << c.count;
}

TEST(BuildPrice, SaturatesAtTheInt64LimitAndStaysThere) {
    // The first count whose price leaves the int64 range, for each row.
    const int32_t firstSaturated[10] = {0, 288, 272, 258, 244, 226, 209, 193, 201, 208};
    for (int row = 1; row <= economy::kRows; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        int32_t first = 0;
        // Count 0 is left out because it has its own first price. If nothing saturates below 1000,
        // first stays 0 and the table comparison fails.
        for (int32_t count = 1; count < 1000 && first == 0; ++count) {
            int64_t price = economy::buildPrice(row, count);
            ASSERT_GT(price, 0) << "a price never turns negative, at " << count;
            if (price == kLargest) first = count;
        }
        EXPECT_EQ(first, firstSaturated[row]);
        EXPECT_LT(economy::buildPrice(row, first - 1), kLargest);
        EXPECT_EQ(economy::buildPrice(row, first + 500), kLargest);
        EXPECT_FALSE(economy::isAffordable(kLargest, economy::buildPrice(row, first)))
            << "the most points there can be do not buy a saturated price";
    }
}

TEST(Affordability, TruncatesTenthsAndNeverOverflows) {
    struct Case {
        int64_t scoreTenths;
        int64_t price;
        bool affordable;
    };
    // 1999 tenths are 199 whole points, one short of 200. The kLargest prices would overflow if
    // they were multiplied by ten for the comparison.
    const Case cases[] = {
        {1999, 200, false},
        {2000, 200, true},
        {2009, 200, true},
        {0, 0, true},
        {0, 1, false},
        {kLargest, kLargest, false},
        {kLargest, kLargest / 10, true},
        {kLargest, kLargest / 10 + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(economy::isAffordable(c.scoreTenths, c.price), c.affordable)
            << c.scoreTenths << " for " << c.price;
    EXPECT_EQ(economy::paid(2000, 200), 0);
    EXPECT_EQ(economy::paid(2009, 200), 9) << "the tenths stay";
}

TEST(RowAttack, OnlyTheHighestUpgradeBoughtCounts) {
    // Every subset of the three upgrades, as bits 1, 2, 4 for upgrades 1, 2, 3.
    const int64_t multiplier[8] = {1, 2, 20, 20, 200, 200, 200, 200};
    for (int subset = 0; subset < 8; ++subset) {
        const bool bought[3] = {(subset & 1) != 0, (subset & 2) != 0, (subset & 4) != 0};
        SCOPED_TRACE(testing::Message() << "upgrades " << subset);
        for (int row = 1; row <= economy::kRows; ++row)
            EXPECT_EQ(economy::rowAttack(row, 7, bought), 7 * economy::basePower[row] * multiplier[subset]);
    }
    const bool none[3] = {};
    EXPECT_EQ(economy::rowAttack(9, 0, none), 0);
    EXPECT_EQ(economy::rowAttack(9, -3, none), 0) << "a negative count adds nothing";
    // The product is about 1.08e15, so the count has to be widened before it is multiplied.
    EXPECT_EQ(economy::rowAttack(9, std::numeric_limits<int32_t>::max(), none),
              int64_t{std::numeric_limits<int32_t>::max()} * 501187);
}

TEST(RepairCost, IsTheRowsShareOfThePointsInSinglePrecisionCappedAtHundredSecondsOfAttack) {
    struct Case {
        int64_t scoreTenths;
        float factor;
        int64_t attack;
        int64_t cost;
    };
    // In the last case a hundred times the attack does not fit in int64, and the cap must not wrap
    // to a small number.
    const Case cases[] = {
        {12345, 0.05f, 10, 61},    // 61.725
        {1000000, 0.05f, 1, 100},  // 5,000 capped
        {0, 0.05f, 10, 0},
        {19, 0.05f, 10, 0},                               // 0.095
        {123456789012, 0.07f, 1'000'000'000, 864197504},  // exact decimals would give 864,197,523
        {1000000, 0.15f, 0, 0},                           // a row without bases repairs for nothing
        {kLargest, 0.15f, kLargest, 138350586050379776},
    };
    for (const Case& c : cases)
        EXPECT_EQ(economy::repairCost(c.scoreTenths, c.factor, c.attack), c.cost) << c.scoreTenths;
}

}  // namespace
