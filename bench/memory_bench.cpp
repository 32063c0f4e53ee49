// Peak resident memory of the desktop host through a full battle: a store at stage 10 after a long
// game (every row built, the tutorial over, the story seen), played headless past the splash and
// the loading screen until the soldier pools are full, with the JVM that runs the Java part and
// without it. The figure is the process's high-water mark, in MiB, as the kernel reports it when the
// host ends.
#include <benchmark/benchmark.h>

#include "HostProcess.h"
#include "Stage10Store.h"

namespace {

// The splash's 3 s, the loading screen's 5 s, then the spawns until the field pool is full.
constexpr const char* kBattleSeconds = "35";

void BM_PeakResidentMemoryOfABattle(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    for (auto _ : state) {
        TempDir store;
        saveStage10Store(store.path());
        std::vector<std::string> args = {"--headless", "--seconds", kBattleSeconds, "--data-dir",
                                         store.path()};
        if (!java) args.emplace_back("--no-java");
        HostRun run = runHost(args, "desktop host: first frame drawn");
        if (run.secondsToLine < 0) {
            state.SkipWithError("the host drew no frame");
            return;
        }
        state.counters["peak_rss_MiB"] = static_cast<double>(run.peakResidentKiB) / 1024;
    }
}
BENCHMARK(BM_PeakResidentMemoryOfABattle)
    ->ArgName("jvm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
