#pragma once

#include <cstdint>

// The first ten monsters' numbers, in whole points, by monster number 1..10 (index n - 1): the
// battle's monsters are made from them and the record's encyclopedia shows them.
namespace monster_tables {

inline constexpr int64_t hpByLevel[10] = {
    3,           10'560,        173'760,       3'871'800,      31'580'000,
    229'000'000, 1'180'000'000, 6'000'000'000, 39'400'000'000, 866'000'000'000};
inline constexpr int64_t regenByLevel[10] = {0,      25,      100,     1'000,     7'500,
                                             40'000, 200'000, 750'000, 5'000'000, 75'000'000};

}  // namespace monster_tables
