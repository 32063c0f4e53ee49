#pragma once

#include <cstdint>

// The game's 64-bit amounts (HP and rewards in tenths, growth of the endless forms) stop at the
// int64 limits instead of wrapping: a monster far past the tenth must not pay a negative reward.

// Truncation toward zero; a value beyond the int64 range gives the nearest limit, NaN gives 0.
int64_t truncateToInt64(float value);
int64_t truncateToInt64(double value);
// The same into 32 bits.
int32_t truncateToInt32(double value);
// Past either 32-bit limit, the nearer limit.
int32_t clampToInt32(int64_t value);
// Past either limit, the nearer limit.
int64_t addSaturating(int64_t a, int64_t b);
// The points rule: a sum past the largest int64, or one below zero, stops at the largest int64.
int64_t addUpToLargest(int64_t value, int64_t amount);
int64_t subtractSaturating(int64_t a, int64_t b);
int64_t multiplySaturating(int64_t a, int64_t b);
// The game's growth rule: steps times, the value converted to single precision, multiplied by
// the factor in single precision and truncated back, every step. Fewer than 1 step: the value.
int64_t growInSinglePrecision(int64_t value, float factor, int64_t steps);
