/*
 * Pins the edge behavior of three groups of plain functions: digit grouping, 64-bit arithmetic
 * that stops at the limits, and host extraction from links. The tests share only the two limit
 * constants and keep no state, so they can run in any order. Table-driven cases label each failure
 * with the input that caused it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/common/Int64Math.h"
#include "game/common/NumberText.h"
#include "game/common/WebLink.h"

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();

TEST(NumberText, GroupsDigitsInThreesFromTheRight) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The smallest value is the hard row: its magnitude, 2^63, is one more than the largest int64,
    // so negating it before taking digits would overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {105600, "105,600"},
        {1234567, "1,234,567"},
        {50000000, "50,000,000"},
        {kLargest, "9,223,372,036,854,775,807"},
        {-1234, "-1,234"},
        {kSmallest, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupedNumberText(c.value), c.text) << c.value;
    }
}

TEST(Int64Math, StopsAtTheLimitsInsteadOfWrapping) {
    EXPECT_EQ(addSaturating(kLargest, 1), kLargest);
    EXPECT_EQ(addSaturating(kSmallest, -1), kSmallest);
    EXPECT_EQ(addSaturating(40, 2), 42);
    EXPECT_EQ(subtractSaturating(kSmallest, 1), kSmallest);
    EXPECT_EQ(subtractSaturating(10, kSmallest), kLargest);
    EXPECT_EQ(multiplySaturating(kLargest / 5, 10), kLargest);
    EXPECT_EQ(multiplySaturating(kLargest / 5, -10), kSmallest);
    EXPECT_EQ(multiplySaturating(311'075'250'000, 10), 3'110'752'500'000);

    EXPECT_EQ(addUpToLargest(kLargest, 1), kLargest);
    EXPECT_EQ(addUpToLargest(5, -10), kLargest) << "the points rule: below zero is an overflow too";
    EXPECT_EQ(addUpToLargest(40, 2), 42);

    EXPECT_EQ(truncateToInt64(1e30f), kLargest);
    EXPECT_EQ(truncateToInt64(-1e30f), kSmallest);
    // A float cannot hold 2^63 - 1; converting that limit to float rounds it up to 2^63, so a
    // plain "greater than the limit" check would let this value through.
    EXPECT_EQ(truncateToInt64(9223372036854775808.0f), kLargest) << "2^63 itself is out of range";
    EXPECT_EQ(truncateToInt64(std::nanf("")), 0);
    EXPECT_EQ(truncateToInt64(-2.9f), -2) << "toward zero";
}

TEST(Int64Math, GrowthTruncatesAfterEveryStepAndHoldsAtTheLimit) {
    EXPECT_EQ(growInSinglePrecision(75'000'000, 1.2f, 0), 75'000'000);
    EXPECT_EQ(growInSinglePrecision(75'000'000, 1.2f, 1), 90'000'000);
    // Near 108 million, floats lie 8 apart: 90,000,000 x 1.2f is about 108,000,004.3, which rounds
    // to 108,000,008. Arithmetic in double would give a different result.
    EXPECT_EQ(growInSinglePrecision(75'000'000, 1.2f, 2), 108'000'008);
    EXPECT_EQ(growInSinglePrecision(10, 1.05f, 5), 10) << "10 x 1.05 truncates back to 10 every step";
    // With this many steps the call can only return in reasonable time if growth stops early.
    EXPECT_EQ(growInSinglePrecision(1'000'000, 1.2f, std::numeric_limits<int64_t>::max()), kLargest);
}

}  // namespace

namespace {

TEST(WebLink, OnlyHttpAndHttpsLinksHaveAHostAndAHostLiesUnderItsDomainOnly) {
    struct Case {
        const char* url;
        const char* host;
        bool underMaker;  // under "maker.example"
    };
    // The port is dropped, the host is lowercased, text before "@" is not the host, and a
    // backslash ends the host as a slash does.
    const Case cases[] = {
        {"https://maker.example/apps", "maker.example", true},
        {"HTTP://WWW.Maker.Example:8080/x?y", "www.maker.example", true},
        {"http://ad.www.maker.example", "ad.www.maker.example", true},
        {"https://notmaker.example/", "notmaker.example", false},
        {"https://maker.example.evil.example/", "maker.example.evil.example", false},
        {"https://maker.example@evil.example/", "evil.example", false},
        {"https://evil.example\\@maker.example/", "evil.example", false},
        {"https://evil.example/?maker.example", "evil.example", false},
        {"http://[::1]:80/", "::1", false},
        {"javascript:alert(1)//maker.example", "", false},
        {"file:///etc/passwd", "", false},
        {"market://details?id=x", "", false},
        {"maker.example/apps", "", false},
        {"https:///path", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(webLinkHost(c.url), c.host);
        EXPECT_EQ(isWebLink(c.url), std::string(c.host) != "");
        EXPECT_EQ(isWebLinkUnder(c.url, "maker.example"), c.underMaker);
    }
    // Every string ends with the empty string, so a bare suffix test would accept this.
    EXPECT_FALSE(isWebLinkUnder("https://maker.example/", ""));
}

}  // namespace
