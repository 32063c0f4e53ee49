#pragma once

#include <cstdint>
#include <string>

// The number a text starts with, read by the C library's rules (leading blanks skipped, a sign,
// then as many digits as there are, the rest ignored; a text that starts with no number gives 0),
// but stopping at the target type's limits where the C conversions would be undefined. Floats
// also read a decimal point and an exponent; one past the float range gives the nearest limit, and
// "nan" gives 0.
int32_t leadingInt(const std::string& text);
int64_t leadingInt64(const std::string& text);
float leadingFloat(const std::string& text);
