#pragma once

namespace engine {

// Where a GL renderer draws: an OpenGL ES 2 context, current on the main thread for the surface's
// whole life, and the framebuffer that frames go to. RGBA 8888 with depth 24 and stencil 8.
class Surface {
public:
    virtual ~Surface() = default;
    // Size of the frame's framebuffer in pixels.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // The GL framebuffer frames draw into (0: the window's own).
    virtual unsigned getFramebuffer() const = 0;
    // Shows the frame just drawn. The host calls it after the frame's read-backs (screen capture),
    // since a window's back buffer is undefined once it has been swapped.
    virtual void present() {}
};

}  // namespace engine
