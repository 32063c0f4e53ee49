/*
 * Builds the headless surface on a worker thread and hands it over in take(), whose join lets
 * surface_ be read without a lock.
 */
#include "desktop/HeadlessStart.h"

#include <utility>

HeadlessStart::~HeadlessStart() {
    take();
}

void HeadlessStart::start(int width, int height) {
    if (thread_.joinable()) return;
    displayReady_ = displayStarted_.get_future();
    thread_ = std::thread([this, width, height] {
        bool started = engine::HeadlessSurface::startDisplay();
        // Set before the check, so awaitDisplay() also returns when the display failed.
        displayStarted_.set_value();
        if (!started) return;
        surface_ = engine::HeadlessSurface::create(width, height);
        // A context is current on one thread at a time; take() could not claim it otherwise.
        if (surface_) surface_->release();
    });
}

void HeadlessStart::awaitDisplay() {
    if (displayReady_.valid()) displayReady_.wait();
}

std::unique_ptr<engine::HeadlessSurface> HeadlessStart::take() {
    if (thread_.joinable()) thread_.join();
    std::unique_ptr<engine::HeadlessSurface> surface = std::move(surface_);
    if (surface && !surface->makeCurrent()) return nullptr;
    return surface;
}
