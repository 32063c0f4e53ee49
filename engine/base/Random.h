#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The process-wide pseudo-random source, with the C library's contract: each draw is a
// non-negative int up to MAX and callers reduce it with a modulo. The sequence for a seed is the
// C library's own, so a seed reproduces a run exactly.
class Random {
public:
    static constexpr int MAX = 2147483647;

    static int next();
    static void seed(unsigned value);
    // Test seam: these draws come first, in order, before the seeded sequence resumes.
    static void script(std::vector<int> draws);
    static std::size_t scriptedLeft();
    static void clearScript();
};

}  // namespace engine
