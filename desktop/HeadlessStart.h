#pragma once

#include <future>
#include <memory>
#include <thread>

#include "engine/render/SurfaceHeadless.h"

// A headless start's surface made on a thread of its own while the game launches: Mesa's start on
// the surfaceless display (its driver and the LLVM it compiles with), then the context and its
// framebuffer, are the longest part of the way to the first frame. The main thread takes the
// surface over when it is ready to draw.
class HeadlessStart {
public:
    HeadlessStart() = default;
    ~HeadlessStart();
    HeadlessStart(const HeadlessStart&) = delete;
    HeadlessStart& operator=(const HeadlessStart&) = delete;

    void start(int width, int height);
    // Waits until Mesa has loaded: the dynamic loader takes one library at a time, so libraries
    // that the launch loads (libcurl and its two dozen, on the HTTP worker) would hold Mesa's up.
    void awaitDisplay();
    // Waits for the surface and makes its context the calling thread's; null when none could be
    // made (logged).
    std::unique_ptr<engine::HeadlessSurface> take();

private:
    std::thread thread_;
    std::promise<void> displayStarted_;
    std::future<void> displayReady_;
    std::unique_ptr<engine::HeadlessSurface> surface_;  // the thread's until it ends
};
