#pragma once

#include <functional>

namespace engine {

// Work that other threads (HTTP completions, calls from Java) hand to the main thread. The
// director runs it at the start of each frame, in the order it was posted.
class MainThreadQueue {
public:
    static void post(std::function<void()> task);
    // Runs every task posted before the call; tasks posted meanwhile wait for the next run.
    static void runPending();
    static std::size_t pendingCount();
    static void clear();
};

}  // namespace engine
