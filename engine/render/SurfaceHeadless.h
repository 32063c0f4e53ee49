#pragma once

#include <memory>

#include "engine/render/Surface.h"

namespace engine {

// A surface without a display: an EGL context on Mesa's surfaceless platform drawing into an
// offscreen framebuffer object. Works on machines with no window system, CI included. It may be
// made on one thread and drawn with on another: release() there, then makeCurrent() here.
class HeadlessSurface : public Surface {
public:
    // Starts Mesa's surfaceless display (loading its driver and the LLVM it compiles with), the
    // longest part of a first surface's making, which create() then finds done. False, with a log
    // line saying what was missing, when there is none.
    static bool startDisplay();
    // Null, with a log line saying what was missing, when no suitable GL can be had.
    static std::unique_ptr<HeadlessSurface> create(int width, int height);
    ~HeadlessSurface() override;
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    unsigned getFramebuffer() const override { return framebuffer_; }
    // Reallocates the framebuffer (its contents are lost); false, keeping the old one, on failure.
    bool resize(int width, int height);
    // The calling thread lets go of the context...
    void release();
    // ...and another takes it; false, logged, when it cannot.
    bool makeCurrent();
    // For a process about to end: from now on the destructor leaves the context to the process's
    // end rather than free it, which costs Mesa milliseconds for a context that has drawn.
    void keepContextUntilExit() { keepContext_ = true; }

private:
    HeadlessSurface() = default;
    bool allocate(int width, int height);
    void releaseBuffers();

    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthStencilBuffer_ = 0;
    bool keepContext_ = false;
};

}  // namespace engine
