/*
 * Opens an SDL2 window with an OpenGL ES 2 context and turns SDL's events into the renderer's own
 * touch, key, wheel and lifecycle events. Creation checks for a display, starts SDL's video
 * subsystem, sets the GL attributes, then makes the window and its context, undoing the earlier
 * steps if one fails. Afterwards the owner polls events and presents frames. Polling also updates
 * the frame size, the pressed state and the background flag, so these change only between polls.
 */
#include "engine/render/SurfaceWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/View.h"
#include "engine/render/SdlLibrary.h"

namespace engine {
namespace {
// Room left for the window's frame and the desktop's panels when fitting it to the display.
constexpr float kDisplayShare = 0.9f;

// Only a window that create() made calls SDL, and create() makes none without it.
const SdlLibrary& sdl() {
    // Cheap to call each time, as loadSdl() returns its stored result. The pointer is not tested,
    // so create() must have found it non-null first.
    return *loadSdl();
}

// What the app asked for (View::getSurfaceAttributes), as an OpenGL ES 2 context.
bool setAttributes(const SurfaceAttributes& wanted) {
    // Always ES 2 on X11 and Wayland alike: EGL gives the same context the phone has.
    sdl().setHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    sdl().setHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // SDL applies these attributes to windows made afterwards, so they are set before
    // createWindow. The first one refused ends the chain and yields false.
    return sdl().glSetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES) == 0 &&
           sdl().glSetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) == 0 &&
           sdl().glSetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) == 0 &&
           sdl().glSetAttribute(SDL_GL_RED_SIZE, wanted.redBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_GREEN_SIZE, wanted.greenBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_BLUE_SIZE, wanted.blueBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_ALPHA_SIZE, wanted.alphaBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_DEPTH_SIZE, wanted.depthBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_STENCIL_SIZE, wanted.stencilBits) == 0 &&
           sdl().glSetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
}

// Scales both sides by one factor, never above 1, so a small window is not enlarged. On a usable
// area of 1920 x 1080, a 1080 x 1920 window has a height ratio of 0.9 * 1080 / 1920 = 0.50625 and
// becomes 547 x 972.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    // With no usable bounds for the first display, the requested size stands.
    if (sdl().getDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float scale = std::min({1.0f, kDisplayShare * static_cast<float>(usable.w) / static_cast<float>(width),
                            kDisplayShare * static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}
}  // namespace

std::unique_ptr<WindowSurface> WindowSurface::create(const std::string& title, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("window: invalid size %d x %d", width, height);
        return nullptr;
    }
    // Without a display SDL settles for drivers that show nothing, and a window there is no window;
    // only an explicit SDL_VIDEODRIVER asks for one of those.
    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Asked before loadSdl(), so a machine without a display does not load SDL2 just to be
    // refused.
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        log("window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
        return nullptr;
    }
    if (!loadSdl()) return nullptr;
    if (sdl().initSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: no display to open a window on (%s)", sdl().getError());
        return nullptr;
    }
    // The driver name may be null, and a std::string must not be built from a null pointer.
    std::string driver = sdl().getCurrentVideoDriver() ? sdl().getCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        log("window: no display to open a window on (SDL found only its '%s' video driver)", driver.c_str());
        // Until window_ is set the destructor does not shut the video subsystem down, so each
        // failure after initSubSystem has to do it here.
        sdl().quitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowSurface> surface(new WindowSurface());
    if (!setAttributes(View::getSurfaceAttributes())) {
        log("window: cannot ask for an OpenGL ES 2 surface (%s)", sdl().getError());
        sdl().quitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    fitToDisplay(width, height);
    surface->window_ =
        sdl().createWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                           SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!surface->window_) {
        log("window: cannot open an OpenGL ES window (%s)", sdl().getError());
        sdl().quitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here a plain return is enough: window_ is set, so the destructor destroys the window
    // and quits the subsystem.
    surface->context_ = sdl().glCreateContext(surface->window_);
    if (!surface->context_) {
        log("window: cannot create an OpenGL ES 2 context (%s)", sdl().getError());
        return nullptr;
    }
    // Frames pace themselves to the display; a refused swap interval only means they run free.
    sdl().glSetSwapInterval(1);
    // The drawable may have more pixels than the window size asked for, so the frame size is read
    // back, not assumed.
    surface->updateDrawableSize();
    return surface;
}

// Goes in reverse order of creation: the context, its window, then the video subsystem. The quit
// is tied to window_ because create() has already done it on the paths that made no window.
WindowSurface::~WindowSurface() {
    if (context_) sdl().glDeleteContext(context_);
    if (window_) {
        sdl().destroyWindow(window_);
        sdl().quitSubSystem(SDL_INIT_VIDEO);
    }
}

void WindowSurface::setTitle(const std::string& title) {
    if (window_) sdl().setWindowTitle(window_, title.c_str());
}

// With the swap interval accepted, this call may wait for the display's refresh.
void WindowSurface::present() {
    sdl().glSwapWindow(window_);
}

// Runs at creation and on each size change, so getWidth() and getHeight() hold steady while a
// frame is drawn.
void WindowSurface::updateDrawableSize() {
    sdl().glGetDrawableSize(window_, &width_, &height_);
}

Vec2 WindowSurface::toFramePixels(int windowX, int windowY) const {
    // Mouse positions come in window units, which differ from pixels on high-density displays.
    int windowWidth = 1, windowHeight = 1;
    // In a window 800 units wide with a 1600-pixel drawable, x = 200 becomes 200 * 1600 / 800 =
    // 400. The lower bound of 1 prevents division by zero.
    sdl().getWindowSize(window_, &windowWidth, &windowHeight);
    return {static_cast<float>(windowX) * static_cast<float>(width_) /
                static_cast<float>(std::max(1, windowWidth)),
            static_cast<float>(windowY) * static_cast<float>(height_) /
                static_cast<float>(std::max(1, windowHeight))};
}

std::vector<WindowEvent> WindowSurface::pollEvents(int timeoutMs) {
    std::vector<WindowEvent> events;
    SDL_Event event;
    // Only the first event is waited for; the rest of the queue is drained without waiting, in
    // order. A timeout yields an empty list.
    if (timeoutMs > 0 ? sdl().waitEventTimeout(&event, timeoutMs) : sdl().pollEvent(&event)) {
        translate(event, events);
        while (sdl().pollEvent(&event))
            translate(event, events);
    }
    return events;
}

// Appends at most one event for each SDL event and keeps the state that decides which ones count.
void WindowSurface::translate(const SDL_Event& event, std::vector<WindowEvent>& out) {
    using Type = WindowEvent::Type;
    auto touch = [&](Type type, int x, int y) { out.push_back({type, toFramePixels(x, y), {}}); };
    switch (event.type) {
        case SDL_QUIT:
            out.push_back({Type::QUIT, {}, {}});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as the finger, and a second press without a release
            // between is dropped.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                touch(Type::TOUCH_BEGAN, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button held is not a touch.
            if (mouseDown_) touch(Type::TOUCH_MOVED, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press is still held. Going to the background clears
            // that state, so a button let go afterwards reports no TOUCH_ENDED.
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                touch(Type::TOUCH_ENDED, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            float notches = event.wheel.preciseY;
            // A flipped wheel reports its sign reversed: -1.5 becomes 1.5.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Purely sideways scrolling has no vertical part and is left out.
            if (notches != 0)
                out.push_back(
                    {Type::WHEEL, toFramePixels(event.wheel.mouseX, event.wheel.mouseY), {}, notches});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                bool pressed = event.type == SDL_KEYDOWN;
                // Holding the key makes SDL repeat the key-down; only the first is passed on, so
                // each press pairs with one release.
                if (pressed && event.key.repeat) break;
                out.push_back({pressed ? Type::BACK_PRESSED : Type::BACK_RELEASED, {}, {}});
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Refreshed before the event is built, so the event and getWidth() agree on
                    // the new size.
                    updateDrawableSize();
                    out.push_back(
                        {Type::RESIZED, {}, {static_cast<float>(width_), static_cast<float>(height_)}});
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimising may bring both of these events; the flag lets only the first
                    // through.
                    if (!inBackground_) {
                        inBackground_ = true;
                        // A finger cannot stay down while the app is away.
                        mouseDown_ = false;
                        out.push_back({Type::ENTERED_BACKGROUND, {}, {}});
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // SDL also sends SHOWN when a window first appears. The flag is still false
                    // then, so no foreground event is reported without a background one before it.
                    if (inBackground_) {
                        inBackground_ = false;
                        out.push_back({Type::ENTERED_FOREGROUND, {}, {}});
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
