#include "desktop/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace {

// All a handler may touch: a lock-free atomic.
std::atomic<int> g_caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

void note(int signal) {
    g_caught.store(signal, std::memory_order_relaxed);
}

}  // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a read or write the signal interrupts goes on rather than failing.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) {
        // One ignored by who started us stays ignored, as a shell's background job ignores Ctrl-C.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

const char* quitSignal() {
    switch (g_caught.load(std::memory_order_relaxed)) {
        case 0:
            return nullptr;
        case SIGINT:
            return "SIGINT";
        default:
            return "SIGTERM";
    }
}
