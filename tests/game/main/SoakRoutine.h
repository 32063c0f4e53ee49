#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {
class Driver;
}  // namespace engine::testing

// The long soak: the app played from a fresh store the way the desktop host runs it, on fixed
// frames of 1/60 s, by a player who goes through the splash, the opening story and the tutorial and
// then fights monster after monster into the endless ones, while a seeded hand taps anywhere on the
// screen, the app leaves for the background and comes back seconds to hours later, and the video
// god's rewarded video plays on the desktop Java part. The ctest case runs a short one; the bench
// runs an hour of game time.
namespace soak {

struct Options {
    long frames = 0;
    unsigned seed = 20261228;
};

// Live nodes and heap in use after a monster's victory screen was left.
struct Sample {
    int monster = 0;  // the monster just killed, 1-based
    long frame = 0;
    std::size_t nodes = 0;
    std::size_t heapBytes = 0;
};

struct Report {
    long frames = 0;
    int kills = 0;
    int stage = 0;  // the monster fought at the end
    int departures = 0;
    int videosPaid = 0;
    long taps = 0;
    bool javaPart = false;
    int64_t score = 0;
    std::vector<Sample> samples;
    // What the end's checks found wrong, one line each: unreadable stored values, a relaunch that
    // did not come back to the same stage and points.
    std::vector<std::string> problems;
};

// Heap in use: the sanitizer's allocator count under AddressSanitizer, else the C library's.
std::size_t heapInUse();
// Peak resident set of the process, in kilobytes.
long peakRssKb();
// Least-squares growth per monster over the samples from `fromMonster` on; 0 with fewer than two.
double nodesPerMonster(const std::vector<Sample>& samples, int fromMonster);
double heapBytesPerMonster(const std::vector<Sample>& samples, int fromMonster);

// Plays the soak on the driver, which must be fresh (an empty store).
Report run(engine::testing::Driver& driver, const Options& options);

}  // namespace soak
