/*
 * Checks a large-number type that stores its value as limbs, lowest first, each holding three or
 * four decimal digits. The static init chooses the group size for all numbers at once, and tests
 * without an init call of their own work in groups of three. Results are compared as text or limb
 * by limb, with 0 expected in place of a negative result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/services/TrillionNumber.h"

namespace {

// count must not exceed the number of limbs, and both getValues() calls must refer to the same
// container for the iterators to form a range.
std::vector<int32_t> lowLimbs(const TrillionNumber& number, int count) {
    return std::vector<int32_t>(number.getValues().begin(), number.getValues().begin() + count);
}

class TrillionNumberTest : public ::testing::Test {
protected:
    // The grouping outlives the test that set it. Left at four digits, it would make the text 1234
    // a single limb in a later test instead of 234 and 1.
    void TearDown() override { TrillionNumber::init(kUnitSeparatorThousand); }
};

TEST_F(TrillionNumberTest, ThousandsReadIntoLimbsAndWriteWithUnits) {
    TrillionNumber::init(kUnitSeparatorThousand);
    TrillionNumber n = 1'234'005;
    EXPECT_EQ(lowLimbs(n, 4), (std::vector<int32_t>{5, 234, 1, 0}));
    EXPECT_EQ(n.toString(), "1234005");
    // The argument limits the groups written, from the largest down: 2 gives M and K, 3 adds the
    // plain units. Even 0 still writes the largest group.
    EXPECT_EQ(n.toStringWithUnit(2), "1M234K");
    EXPECT_EQ(n.toStringWithUnit(3), "1M234K5");
    EXPECT_EQ(TrillionNumber(1'000'005).toStringWithUnit(3), "1M5") << "the zero group is skipped";
    EXPECT_EQ(TrillionNumber(1'000'005).toString(), "1000005") << "zeros padded inside";
    EXPECT_EQ(n.toStringWithUnit(0), "1M");
    EXPECT_EQ(TrillionNumber().toString(), "0");
    EXPECT_EQ(TrillionNumber().toStringWithUnit(3), "0");
    EXPECT_EQ(TrillionNumber::getUnit(4), "T");
    // Single letters run from a at index 5 to z at 30, and 31 starts the double ones.
    EXPECT_EQ(TrillionNumber::getUnit(5), "a");
    EXPECT_EQ(TrillionNumber::getUnit(30), "z");
    EXPECT_EQ(TrillionNumber::getUnit(31), "aa");
    EXPECT_EQ(TrillionNumber::getUnit(0), "");
}

TEST_F(TrillionNumberTest, TenThousandsUseTheNumeralUnits) {
    TrillionNumber::init(kUnitSeparatorTenThousand);
    TrillionNumber n = 12'345'678;
    EXPECT_EQ(lowLimbs(n, 2), (std::vector<int32_t>{5678, 1234}));
    EXPECT_EQ(n.toStringWithUnit(2), "1234万5678");
    // The limbs are 5, 0 and 1, so the two lower ones must be padded to four digits: 1, 0000,
    // 0005.
    EXPECT_EQ(TrillionNumber(1'0000'0005).toString(), "100000005");
    EXPECT_EQ(TrillionNumber::getUnit(2), "億");
    EXPECT_EQ(TrillionNumber::getUnit(31), "恵");
}

TEST_F(TrillionNumberTest, TextsReadALimbsWorthAtATimeFromTheRight) {
    struct Case {
        const char* text;
        std::vector<int32_t> limbs;
    };
    // Each text is cut into threes from the right, so -1234 gives 234 and then -1, which is stored
    // as 0.
    const Case cases[] = {
        {"1234", {234, 1, 0}},    {"1234567890", {890, 567, 234, 1}},
        {"-1234", {234, 0, 0}},    // the sign makes no negative limb
        {"12x456", {456, 12, 0}},  // "12x" reads as far as its digits go
        {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TrillionNumber n;
        n = std::string(c.text);
        EXPECT_EQ(lowLimbs(n, static_cast<int>(c.limbs.size())), c.limbs) << c.text;
    }
    // 200 digits would need 67 limbs, while 32 limbs of three digits hold 96.
    std::string many(200, '9');
    TrillionNumber big;
    big = many;
    EXPECT_EQ(big.getLargestUnitIndex(), 31) << "at most 32 limbs are read";
}

TEST_F(TrillionNumberTest, ArithmeticCarriesBorrowsAndNeverGoesNegative) {
    EXPECT_EQ((TrillionNumber(999) + 1).toString(), "1000");
    EXPECT_EQ((TrillionNumber(1000) - 1).toString(), "999");
    EXPECT_EQ((TrillionNumber(5) - 6).toString(), "0");
    EXPECT_EQ(TrillionNumber(-5).toString(), "0");
    TrillionNumber n = 10;
    EXPECT_EQ((n += 5).toString(), "15");
    EXPECT_EQ((n -= 20).toString(), "0");
    EXPECT_EQ(TrillionNumber(std::numeric_limits<int64_t>::max()).toString(), "9223372036854775807");

    EXPECT_TRUE(TrillionNumber(1000) > 999);
    EXPECT_TRUE(TrillionNumber(1000) >= 1000);
    EXPECT_FALSE(TrillionNumber(1000) < 1000);
    EXPECT_TRUE(TrillionNumber(1000) <= 1000);
    EXPECT_TRUE(TrillionNumber(7) == 7);
    EXPECT_TRUE(TrillionNumber(7) != 8);
    EXPECT_EQ(TrillionNumber().getLargestUnitIndex(), 0);
    EXPECT_EQ(TrillionNumber(999).getLargestUnitIndex(), 0);
    EXPECT_EQ(TrillionNumber().getValue(40), 0) << "outside the limbs";
}

TEST_F(TrillionNumberTest, MultiplicationAndTheQuotientApproximate) {
    EXPECT_EQ((TrillionNumber(1500) * 1.5f).toString(), "2250");
    EXPECT_EQ((TrillionNumber(1001) * 0.5f).toString(), "500");
    TrillionNumber n = 2000;
    EXPECT_EQ((n *= 3).toString(), "6000");
    EXPECT_FLOAT_EQ(TrillionNumber(3'000'000) / TrillionNumber(1500), 2000.0f);
    // A zero divisor gives 0 rather than the infinity of a plain float division.
    EXPECT_EQ(TrillionNumber(5) / TrillionNumber(), 0.0f);
    EXPECT_EQ(TrillionNumber() / TrillionNumber(5), 0.0f);

    TrillionNumber huge;
    huge = std::string(90, '9');
    // 90 digits times 1e30 needs about 120, more than the 96 that fit. Converting an oversized
    // float to an integer is undefined, so the product has to be bounded before it becomes limbs.
    TrillionNumber product = huge * 1e30f;
    for (int32_t limb : product.getValues()) {
        EXPECT_GE(limb, 0) << "the conversions stop at their limits";
        EXPECT_LT(limb, 1000);
    }
    EXPECT_EQ((TrillionNumber(1500) * -2.0f).toString(), "0");
}

}  // namespace
