// Start-up of the desktop host, run headless as a whole process.
//
// BM_StartToFirstSplashFrame: an empty store, timed from the spawn to the host's "first frame
// drawn" line, with the JVM that runs the Java part and without it.
//
// BM_HostOverBareProgram: the host against a yardstick, the bare program bare_first_frame (built
// beside this benchmark), which only makes an EGL context on Mesa's surfaceless platform, clears
// one 640 x 960 frame, reads it back and exits. The host runs `--headless --seconds 0.001` on a used
// store (a long game at stage 10), so it starts, draws its first frame and leaves. With jvm:1 both
// start a JVM first: the host its Java part, the bare program a JVM and nothing in it. Each
// iteration is a pair, one run of each back to back, the order turning from pair to pair so that
// neither side always meets the other's warm caches; a machine's load moves both runs of a pair
// alike. The figures are whole-process wall times, spawn to exit.
//
// With IDLE_BASELINE_HOST naming another build's host (say the main branch's), it runs in every
// pair too, for a side-by-side measure of a change.
#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "HostProcess.h"
#include "Stage10Store.h"
#include "engine/jni/JavaRuntime.h"

#ifndef IDLE_BARE_BINARY
#error "IDLE_BARE_BINARY must name the bare first-frame program"
#endif

namespace {

constexpr const char* kFirstFrameLine = "desktop host: first frame drawn";

void BM_StartToFirstSplashFrame(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    for (auto _ : state) {
        TempDir store;
        std::vector<std::string> args = {"--headless", "--seconds", "30", "--data-dir", store.path()};
        if (!java) args.emplace_back("--no-java");
        HostRun run = runHost(args, kFirstFrameLine, SIGKILL);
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

// A returning player's store, made once for every pair.
const std::string& usedStore() {
    static TempDir dir;
    static const bool saved = (saveStage10Store(dir.path()), true);
    (void)saved;
    return dir.path();
}

// The libjvm the host would start, or "" without one.
std::string javaLibrary() {
    for (const std::string& path : engine::javaLibraryCandidates())
        if (std::filesystem::exists(path)) return path;
    return "";
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double loadAverage() {
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// One side of the pairs: a program, its arguments and what its runs took.
struct Contender {
    Contender(std::string program, std::vector<std::string> arguments)
        : binary(std::move(program)), args(std::move(arguments)) {}

    std::string binary;
    std::vector<std::string> args;
    std::vector<double> seconds;
    std::vector<double> firstFrameMs;  // the host's own figure, from its log line
    long peakKiB = 0;

    bool run() {
        HostRun run = runProgram({binary, args, kFirstFrameLine, 0, {}});
        if (run.exitCode != 0) return false;
        seconds.push_back(run.secondsToExit);
        peakKiB = std::max(peakKiB, run.peakResidentKiB);
        double ms = 0;
        if (std::sscanf(run.line.c_str(), "desktop host: first frame drawn %lf ms", &ms) == 1)
            firstFrameMs.push_back(ms);
        return true;
    }
    double medianMs() const { return 1000 * median(seconds); }
};

void BM_HostOverBareProgram(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    std::vector<std::string> hostArgs = {"--headless", "--seconds", "0.001", "--data-dir", usedStore()};
    std::vector<std::string> bareArgs;
    if (java) {
        std::string libjvm = javaLibrary();
        if (libjvm.empty()) {
            state.SkipWithError("no JVM installed");
            return;
        }
        bareArgs = {"--jvm", libjvm};
    } else {
        hostArgs.emplace_back("--no-java");
    }
    std::vector<Contender> contenders = {{IDLE_BARE_BINARY, bareArgs}, {IDLE_HOST_BINARY, hostArgs}};
    const char* baseline = std::getenv("IDLE_BASELINE_HOST");
    if (baseline && *baseline) contenders.emplace_back(baseline, hostArgs);

    size_t pair = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            Contender& next = contenders[(pair + i) % contenders.size()];
            if (!next.run()) {
                state.SkipWithError((next.binary + " failed").c_str());
                return;
            }
        }
        ++pair;
        state.SetIterationTime(contenders[1].seconds.back());
    }
    const Contender& bare = contenders[0];
    const Contender& host = contenders[1];
    state.counters["bare_ms"] = bare.medianMs();
    state.counters["host_ms"] = host.medianMs();
    state.counters["host/bare"] = host.medianMs() / bare.medianMs();
    state.counters["host_first_frame_ms"] = median(host.firstFrameMs);
    state.counters["bare_peak_MiB"] = static_cast<double>(bare.peakKiB) / 1024;
    state.counters["host_peak_MiB"] = static_cast<double>(host.peakKiB) / 1024;
    if (contenders.size() > 2) {
        const Contender& before = contenders[2];
        state.counters["baseline_ms"] = before.medianMs();
        state.counters["baseline/bare"] = before.medianMs() / bare.medianMs();
        state.counters["baseline_first_frame_ms"] = median(before.firstFrameMs);
    }
    state.counters["load_1min"] = loadAverage();
}
BENCHMARK(BM_HostOverBareProgram)
    ->ArgName("jvm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext(
        "BM_HostOverBareProgram",
        "pairs of whole-process runs, spawn to exit: host_ms and bare_ms are each side's median, "
        "host/bare their ratio (the goal without the JVM: at most 1.2); load_1min is the machine's "
        "load when the pairs ended; IDLE_BASELINE_HOST adds another build's host to every pair");
    char load[64];
    std::snprintf(load, sizeof load, "%.2f", loadAverage());
    benchmark::AddCustomContext("load average (1 min) at the start", load);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
