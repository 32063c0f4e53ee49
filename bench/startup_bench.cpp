// Start to the first drawn frame of the splash: the desktop host started headless on an empty
// store, timed from the spawn to the host's "first frame drawn" line, with the JVM that runs the
// Java part and without it.
#include <benchmark/benchmark.h>

#include "HostProcess.h"

namespace {

void BM_StartToFirstSplashFrame(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    for (auto _ : state) {
        TempDir store;
        std::vector<std::string> args = {"--headless", "--seconds", "30", "--data-dir", store.path()};
        if (!java) args.emplace_back("--no-java");
        HostRun run = runHost(args, "desktop host: first frame drawn", true);
        if (run.secondsToLine < 0) {
            state.SkipWithError("the host drew no frame");
            return;
        }
        state.SetIterationTime(run.secondsToLine);
    }
}
BENCHMARK(BM_StartToFirstSplashFrame)
    ->ArgName("jvm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
