#pragma once

#include <string>
#include <vector>

// The desktop host run as a player starts it, for the benchmarks that time or weigh a whole process.

// A folder under /tmp for one run's store, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct HostRun {
    bool started = false;
    // From the spawn to the first output line holding the awaited text; negative when none did.
    double secondsToLine = -1;
    // That line as printed.
    std::string line;
    // Everything the process printed, its standard error too.
    std::string output;
    // From the spawn to the process's end.
    double secondsToExit = -1;
    // The exit code; -1 when the process did not exit by itself.
    int exitCode = -1;
    // The process's high-water mark of resident memory.
    long peakResidentKiB = 0;
};

// How to run a program: `environment` holds NAME=value entries that add to (or override) this
// process's own. Once an output line holds `awaited`, the process is sent `signalAtLine` (0: none);
// its output is read to its end either way.
struct ProgramRun {
    std::string binary;
    std::vector<std::string> args;
    std::string awaited;
    int signalAtLine = 0;
    std::vector<std::string> environment;
};

HostRun runProgram(const ProgramRun& program);

// The desktop host built with the benchmarks, run with `args`.
HostRun runHost(const std::vector<std::string>& args, const std::string& awaited, int signalAtLine = 0);
