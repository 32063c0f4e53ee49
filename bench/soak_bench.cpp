// The long soak: one hour of game time (216,000 frames of 1/60 s) from a fresh store through the
// tutorial into the endless monsters, with the seeded taps, the departures and the rewarded videos
// of tests/game/main/SoakRoutine. One iteration; the counters are what the run reached, and the
// table below them the live nodes and heap after each monster.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/testing/Driver.h"
#include "tests/game/main/SoakRoutine.h"

namespace {

constexpr long kHour = 216'000;
// The slope and the first figures are taken from the fourth monster on, when the taps have opened
// every dialog once and the pictures are loaded.
constexpr int kSettledMonster = 4;

void BM_SoakOneHour(benchmark::State& state) {
    soak::Report report;
    for (auto _ : state) {
        engine::testing::Driver driver;
        report = soak::run(driver, {.frames = kHour});
    }
    state.counters["frames"] = static_cast<double>(report.frames);
    state.counters["monsters_killed"] = report.kills;
    state.counters["stage"] = report.stage;
    state.counters["departures"] = report.departures;
    state.counters["videos"] = report.videosPaid;
    state.counters["problems"] = static_cast<double>(report.problems.size());
    state.counters["peak_rss_mb"] = static_cast<double>(soak::peakRssKb()) / 1024;
    state.counters["nodes_per_monster"] = soak::nodesPerMonster(report.samples, kSettledMonster);
    state.counters["heap_kb_per_monster"] = soak::heapBytesPerMonster(report.samples, kSettledMonster) / 1024;
    for (const soak::Sample& sample : report.samples) {
        if (sample.monster == kSettledMonster) {
            state.counters["nodes_first"] = static_cast<double>(sample.nodes);
            state.counters["heap_mb_first"] = static_cast<double>(sample.heapBytes) / (1 << 20);
        }
    }
    if (!report.samples.empty()) {
        state.counters["nodes_end"] = static_cast<double>(report.samples.back().nodes);
        state.counters["heap_mb_end"] = static_cast<double>(report.samples.back().heapBytes) / (1 << 20);
    }
    std::fprintf(stderr, "soak: monster  frame  nodes  heap (KB)\n");
    for (const soak::Sample& sample : report.samples)
        std::fprintf(stderr, "soak: %7d %7ld %6zu %10zu\n", sample.monster, sample.frame, sample.nodes,
                     sample.heapBytes / 1024);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "soak: problem: %s\n", problem.c_str());
}
BENCHMARK(BM_SoakOneHour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
