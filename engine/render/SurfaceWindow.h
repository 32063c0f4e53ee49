#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Surface.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// What the window reports between frames, in the terms a phone would: one finger for the mouse,
// the back key for Escape, background and foreground for minimising and restoring; the wheel,
// which a phone lacks, as itself.
struct WindowEvent {
    enum class Type {
        QUIT,
        TOUCH_BEGAN,
        TOUCH_MOVED,
        TOUCH_ENDED,
        WHEEL,
        BACK_PRESSED,
        BACK_RELEASED,
        RESIZED,
        ENTERED_BACKGROUND,
        ENTERED_FOREGROUND,
    };
    Type type = Type::QUIT;
    // Touches and the wheel: frame pixels, y down from the top-left. RESIZED: the new frame size
    // in pixels.
    Vec2 pixel;
    Size frameSize;
    // WHEEL: notches, positive away from the user whatever the system's scrolling direction.
    float wheel = 0;
};

// A desktop window through SDL2 with an OpenGL ES 2 context of the attributes the app asked for
// (View::getSurfaceAttributes).
class WindowSurface : public Surface {
public:
    // Opens a resizable window of `width` x `height` pixels, shrunk (keeping its shape) to fit the
    // display. Null, with a log line, when there is no display or no GLES 2 context. SDL's
    // offscreen driver counts as a display only when SDL_VIDEODRIVER names it.
    static std::unique_ptr<WindowSurface> create(const std::string& title, int width, int height);
    ~WindowSurface() override;
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    unsigned getFramebuffer() const override { return 0; }
    void present() override;

    // Waits up to `timeoutMs` for the first event (0: does not wait), then takes all that are queued.
    std::vector<WindowEvent> pollEvents(int timeoutMs = 0);
    bool isInBackground() const { return inBackground_; }
    void setTitle(const std::string& title);

private:
    WindowSurface() = default;
    void translate(const SDL_Event& event, std::vector<WindowEvent>& out);
    void updateDrawableSize();
    Vec2 toFramePixels(int windowX, int windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0;
    int height_ = 0;
    bool mouseDown_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
