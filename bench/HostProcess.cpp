/*
 * Starts a child program with its output and error streams joined on one pipe, and times it on a
 * steady clock. The parent reads that pipe line by line to its end, may signal the child at the
 * awaited line, then reaps it for its exit code and peak memory. A failed pipe or spawn returns a
 * HostRun with `started` still false.
 */
#include "HostProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#ifndef IDLE_HOST_BINARY
#error "IDLE_HOST_BINARY must name the desktop host"
#endif

extern char** environ;

TempDir::TempDir() {
    char pattern[] = "/tmp/idle-bench-XXXXXX";
    // mkdtemp fills in the X's in place, hence a writable array. On failure path_ stays empty and
    // the destructor removes nothing.
    if (mkdtemp(pattern)) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

HostRun runProgram(const ProgramRun& program) {
    HostRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> texts = {program.binary};
    texts.insert(texts.end(), program.args.begin(), program.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `texts`, so it must be complete before this loop and
    // outlive the spawn.
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    // Ahead of ours, so that they win: a lookup takes the first of a name.
    std::vector<std::string> variables = program.environment;
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    envp.push_back(nullptr);

    // As from a player's terminal: a shell's background job would start with Ctrl-C ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const auto start = std::chrono::steady_clock::now();
    auto secondsSinceStart = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.binary.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held this write end, the read loop below would never meet end of file.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    run.started = true;
    FILE* lines = fdopen(out[0], "r");
    char line[4096];
    while (lines && std::fgets(line, sizeof line, lines)) {
        run.output += line;
        // The negative time doubles as "not seen yet", so only the first match is timed and
        // signalled.
        if (run.secondsToLine < 0 && std::string(line).find(program.awaited) != std::string::npos) {
            run.secondsToLine = secondsSinceStart();
            run.line = line;
            if (program.signalAtLine) kill(pid, program.signalAtLine);
        }
    }
    rusage usage{};
    int status = 0;
    // Reaping comes after the pipe is drained, since a child blocked on a full pipe could not
    // exit. wait4 reports this child's usage alone.
    wait4(pid, &status, 0, &usage);
    run.secondsToExit = secondsSinceStart();
    // A child ended by a signal, as with SIGKILL at the awaited line, keeps exitCode -1.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.peakResidentKiB = usage.ru_maxrss;
    if (lines) std::fclose(lines);
    return run;
}

HostRun runHost(const std::vector<std::string>& args, const std::string& awaited, int signalAtLine) {
    return runProgram({IDLE_HOST_BINARY, args, awaited, signalAtLine, {}});
}
