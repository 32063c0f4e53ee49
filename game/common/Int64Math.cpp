/*
 * Keeps 64-bit game arithmetic inside its range: results that would overflow become a limit. The
 * conversions test the range before they cast, since casting an out-of-range float is undefined in
 * C++. The integer operations let the compiler's overflow builtins detect the overflow and then
 * work out from the operands' signs which limit applies. The growth loop builds on the float
 * conversion, so it stops at the limits too.
 */
#include "game/common/Int64Math.h"

#include <cmath>
#include <limits>

namespace {
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
// 2^63 is exact in single precision; every float below it in magnitude fits an int64.
constexpr float kTwoTo63 = 9223372036854775808.0f;
}  // namespace

int64_t truncateToInt64(float value) {
    // NaN has to go first: it fails both comparisons below and would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= kTwoTo63) return kLargest;
    // Strictly below, because -2^63 itself is a valid int64 and converts exactly.
    if (value < -kTwoTo63) return kSmallest;
    return static_cast<int64_t>(value);
}

int64_t truncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The largest int64 has no exact double; the nearest is 2^63, so the test is against that and
    // includes equality.
    if (value >= static_cast<double>(kTwoTo63)) return kLargest;
    if (value < -static_cast<double>(kTwoTo63)) return kSmallest;
    return static_cast<int64_t>(value);
}

int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int64_t addSaturating(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Only two operands of the same sign can overflow, so the sign of b alone tells the direction.
    return b > 0 ? kLargest : kSmallest;
}

int64_t addUpToLargest(int64_t value, int64_t amount) {
    int64_t sum = 0;
    // The negative test works on sums that did not overflow: 5 and -6 make -1, which gives the
    // largest int64, not 0.
    if (__builtin_add_overflow(value, amount, &sum) || sum < 0) return kLargest;
    return sum;
}

int64_t subtractSaturating(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // Overflow here needs opposite signs: taking away a negative b runs past the top, a positive b
    // past the bottom.
    return b < 0 ? kLargest : kSmallest;
}

int64_t multiplySaturating(int64_t a, int64_t b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    // A product with zero cannot overflow, so both operands are nonzero here and equal signs mean
    // a positive result.
    return (a < 0) == (b < 0) ? kLargest : kSmallest;
}

int64_t growInSinglePrecision(int64_t value, float factor, int64_t steps) {
    for (int64_t i = 0; i < steps; ++i) {
        // Truncating every step loses fractions on the way: 10 by 1.25 goes to 12, 15, then 18,
        // where 10 * 1.25^3 would be 19.
        int64_t grown = truncateToInt64(static_cast<float>(value) * factor);
        // A step that changes nothing repeats for ever (at a limit, for one): a stored monster
        // number in the billions must not cost billions of steps.
        if (grown == value) break;
        value = grown;
    }
    return value;
}

int32_t clampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
