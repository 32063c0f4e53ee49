#pragma once

#include <thread>

// Mesa's start on the surfaceless display (loading its driver and the LLVM it compiles with) is
// the longest part of a headless start. It runs here on a thread of its own while the game
// launches, and the headless surface made after join() finds the display initialised. The display
// is Mesa's one per process; nothing here makes a context, so the surface's context stays the
// main thread's alone.
class DisplayWarmUp {
public:
    DisplayWarmUp() = default;
    ~DisplayWarmUp() { join(); }
    DisplayWarmUp(const DisplayWarmUp&) = delete;
    DisplayWarmUp& operator=(const DisplayWarmUp&) = delete;

    void start();
    // Waits for the start; a display that failed is left for the surface to find and report.
    void join();

private:
    std::thread thread_;
};
