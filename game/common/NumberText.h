#pragma once

#include <cstdint>
#include <string>

// The game's number text: the decimal digits with "," between groups of three from the right
// (1234567 gives "1,234,567"). A negative value, which only a damaged store can produce, keeps
// its sign in front of the grouped digits.
std::string groupedNumberText(int64_t value);
// The same with another separator between the groups.
std::string groupedNumberText(int64_t value, const std::string& separator);
