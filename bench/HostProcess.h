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
    // From the spawn to the process's end (its kill, with `killAtLine`).
    double secondsToExit = -1;
    // The exit code; -1 when the process did not exit by itself.
    int exitCode = -1;
    // The process's high-water mark of resident memory.
    long peakResidentKiB = 0;
};

// Spawns the program `binary` with `args`, its output read line by line. With `killAtLine` it is
// killed once a line holds `awaited`; otherwise it runs to its own end.
HostRun runProgram(const std::string& binary, const std::vector<std::string>& args,
                   const std::string& awaited, bool killAtLine);

// The same for the desktop host built with the benchmarks.
HostRun runHost(const std::vector<std::string>& args, const std::string& awaited, bool killAtLine);
