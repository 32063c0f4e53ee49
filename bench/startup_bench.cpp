// Start to the first drawn frame of the splash: the desktop host started headless on an empty
// store, timed from the spawn to the host's "first frame drawn" line, with the JVM that runs the
// Java part and without it.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef IDLE_HOST_BINARY
#error "IDLE_HOST_BINARY must name the desktop host"
#endif

extern char** environ;

namespace {

// Runs the host until it reports its first frame; the seconds that took, or a negative number
// when it never did.
double secondsToFirstFrame(bool java) {
    char pattern[] = "/tmp/idle-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return -1;
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {IDLE_HOST_BINARY, "--headless", "--seconds", "30", "--data-dir", dir};
    if (!java) args.emplace_back("--no-java");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, IDLE_HOST_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        FILE* lines = fdopen(out[0], "r");
        char line[4096];
        while (lines && std::fgets(line, sizeof line, lines)) {
            if (std::string(line).find("desktop host: first frame drawn") != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (lines) std::fclose(lines);
    } else {
        close(out[0]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return seconds;
}

void BM_StartToFirstSplashFrame(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    for (auto _ : state) {
        double seconds = secondsToFirstFrame(java);
        if (seconds < 0) {
            state.SkipWithError("the host drew no frame");
            return;
        }
        state.SetIterationTime(seconds);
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
