#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/game/GameTestSupport.h"
#include "tests/game/main/SoakRoutine.h"

namespace {

// About three and a half minutes of game time: the tutorial, six kills, a video and two
// departures, inside a minute of the sanitizer build.
constexpr long kFrames = 13'000;
// Samples are compared from the fourth monster on: by then the taps have opened every dialog once
// and the pictures the battle and the victory screen draw are loaded. The slack holds what comes
// and goes in any frame (soldiers on the move, sparkles, fireballs, and in the heap a screen-sized
// picture of 640 x 960 x 4 bytes while a capture or a share holds one); a steady gain is the bench's
// per-monster slope to show.
constexpr int kSettledMonster = 4;
constexpr std::size_t kNodeSlack = 100;
constexpr std::size_t kHeapSlack = 4u << 20;

// The store lives in memory: the soak is about the game, and the store's writes reaching the disk
// (measured by the store's own benchmark) would have it wait minutes on a busy machine.
class SoakTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        char pattern[] = "/dev/shm/idle-soak-XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        start({.dataDir = dir_});
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    std::string dir_;
};

TEST_F(SoakTest, AFreshStorePlayedThroughTheTutorialIntoTheMonstersKeepsItsNodesAndHeapFlat) {
    const soak::Report report = soak::run(driver(), {.frames = kFrames});

    EXPECT_EQ(report.problems, std::vector<std::string>{});
    EXPECT_GE(report.kills, 4) << "the tutorial's kill and the monsters after it";
    EXPECT_GE(report.departures, 1);
    if (report.javaPart) {
        EXPECT_GE(report.videosPaid, 1) << "the video god paid for a video";
    }

    std::vector<soak::Sample> settled;
    for (const soak::Sample& sample : report.samples)
        if (sample.monster >= kSettledMonster) settled.push_back(sample);
    ASSERT_GE(settled.size(), 2u);
    const soak::Sample& first = settled.front();
    for (const soak::Sample& later : settled) {
        SCOPED_TRACE("after monster " + std::to_string(later.monster));
        EXPECT_LE(later.nodes, first.nodes + kNodeSlack) << "nodes gather from monster to monster";
        EXPECT_LE(later.heapBytes, first.heapBytes + kHeapSlack) << "the heap grows from monster to monster";
    }
}

}  // namespace
