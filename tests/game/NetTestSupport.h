#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/testing/Driver.h"

namespace game_test {

// Steps frames until done() holds. A frame runs only while an answer from another thread (an HTTP
// reply, a call from Java) waits for the main thread, so the set clock moves no further than the
// answers need. False when 10 s of wall time pass first.
inline bool stepUntil(engine::testing::Driver& driver, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (engine::MainThreadQueue::pendingCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        driver.step();
    }
    return true;
}

// Waits for one answer to reach the main thread's queue without running it; false after 10 s.
inline bool answerWaiting() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::MainThreadQueue::pendingCount() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace game_test
