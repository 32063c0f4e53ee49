/*
 * Opens a real SDL window on the offscreen driver and checks both sides of it: SDL events pushed
 * into the queue must come out of pollEvents as the engine's own events, and a scene drawn through
 * the GL renderer must reach the window's framebuffer. The fixture skips the tests where no such
 * window can be opened. The input tests first empty the queue, then push events and compare what a
 * single poll returns.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "GLSceneTest.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/render/SurfaceWindow.h"

using namespace engine;
using namespace render_test;

namespace {

// SDL's offscreen driver stands in for a display, so these run without one, on CI too.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window is created, since SDL picks its video driver when its
        // video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL unloads Mesa's driver with its last window, and what the driver keeps for itself would
        // then count as leaked; a headless surface holds the driver as a long-lived process does.
        driverHolder_ = HeadlessSurface::create(1, 1);
        // Collects what is logged while the window opens, so that the skip message can end with
        // the last line as the reason.
        LogCapture why;
        window_ = WindowSurface::create("test", 320, 480);
        if (!window_)
            GTEST_SKIP() << "no SDL window with OpenGL ES here: "
                         << (why.lines().empty() ? "" : why.lines().back());
    }
    // Runs after a skipped test as well, when window_ is null, and reset accepts that. The window
    // goes before the holder, so the driver is still held while SDL lets go of it.
    void TearDown() override {
        window_.reset();
        driverHolder_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on an error. Taking the event by value lets callers pass a temporary although SDL
    // wants a pointer.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the position must go into the member that belongs to the type.
        // A motion event ignores the button argument.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    std::unique_ptr<HeadlessSurface> driverHolder_;
    std::unique_ptr<WindowSurface> window_;
};

TEST_F(Window, ReportsTheMouseAsOneFingerEscapeAsBackAndMinimisingAsTheBackground) {
    using Type = WindowEvent::Type;
    window_->pollEvents();               // whatever opening the window queued
    push(mouse(SDL_MOUSEMOTION, 5, 5));  // no button down: not a touch
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    push(mouse(SDL_MOUSEBUTTONDOWN, 11, 21, SDL_BUTTON_RIGHT));
    push(mouse(SDL_MOUSEMOTION, 30, 40));
    push(mouse(SDL_MOUSEBUTTONUP, 50, 60));
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // auto-repeat is not a second press
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    push(key(SDL_KEYDOWN, SDLK_a));
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(window(SDL_WINDOWEVENT_HIDDEN));  // still the same trip to the background
    push(window(SDL_WINDOWEVENT_RESTORED));
    push(window(SDL_WINDOWEVENT_SHOWN));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    std::vector<WindowEvent> events = window_->pollEvents();
    std::vector<Type> types;
    for (const WindowEvent& event : events)
        types.push_back(event.type);
    // Fourteen events went in and eight come out. The whole list is compared, so one reported too
    // many fails as surely as one missing.
    EXPECT_EQ(types, (std::vector<Type>{Type::TOUCH_BEGAN, Type::TOUCH_MOVED, Type::TOUCH_ENDED,
                                        Type::BACK_PRESSED, Type::BACK_RELEASED, Type::ENTERED_BACKGROUND,
                                        Type::ENTERED_FOREGROUND, Type::QUIT}));
    ASSERT_GE(events.size(), 3u);
    // Window and frame pixels agree here, so the positions come through as they are.
    EXPECT_EQ(events[0].pixel, (Vec2{10, 20}));
    EXPECT_EQ(events[1].pixel, (Vec2{30, 40}));
    EXPECT_EQ(events[2].pixel, (Vec2{50, 60}));
    EXPECT_FALSE(window_->isInBackground());
}

TEST_F(Window, ReportsTheWheelInNotchesAwayFromTheUserWhereTheCursorIs) {
    window_->pollEvents();
    struct Case {
        float y;
        Uint32 direction;
        float notches;  // 0: not reported
    };
    const Case cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1},
                          {-0.5f, SDL_MOUSEWHEEL_NORMAL, -0.5f},
                          {2, SDL_MOUSEWHEEL_FLIPPED, -2},
                          {0, SDL_MOUSEWHEEL_NORMAL, 0}};
    for (const Case& c : cases) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.preciseY = c.y;
        wheel.wheel.y = static_cast<Sint32>(c.y);
        wheel.wheel.x = 1;  // sideways scrolling is no zoom
        wheel.wheel.direction = c.direction;
        wheel.wheel.mouseX = 70;
        wheel.wheel.mouseY = 80;
        push(wheel);
        // Polling within the loop empties the queue for each case, so the count of 1 below belongs
        // to this case alone.
        std::vector<WindowEvent> events = window_->pollEvents();
        if (c.notches == 0) {
            EXPECT_TRUE(events.empty()) << c.y;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.y;
        EXPECT_EQ(events[0].type, WindowEvent::Type::WHEEL);
        EXPECT_EQ(events[0].wheel, c.notches);
        EXPECT_EQ(events[0].pixel, (Vec2{70, 80}));
    }
}

TEST_F(Window, OpensInTheShapeAskedForAndDrawsThroughTheGLRenderer) {
    // 320 x 480 gives 960 on both sides. The tolerance of 3 allows the width to be one pixel off,
    // which changes the left side by 3.
    EXPECT_NEAR(window_->getWidth() * 3, window_->getHeight() * 2, 3) << "2:3, give or take rounding";
    // Name 0 is the framebuffer that GL binds to the window itself.
    EXPECT_EQ(window_->getFramebuffer(), 0u);

    // The size is read here because window_ is null once it has been moved into the renderer.
    int width = window_->getWidth(), height = window_->getHeight();
    engine::testing::DriverOptions options;
    options.frameSize = {static_cast<float>(width), static_cast<float>(height)};
    engine::testing::Driver driver(options);
    auto renderer = GLRenderer::create(std::move(window_));
    ASSERT_NE(renderer, nullptr);
    // The director takes ownership below; this plain pointer serves only while the director keeps
    // that renderer.
    GLRenderer* gl = renderer.get();
    driver.director()->setRenderer(std::move(renderer));
    driver.director()->setClearColor(kBlue);
    auto* scene = Scene::create();
    scene->addChild(colourRect({0, 0, 320, 960}, kRed));  // the left half of the design area
    driver.runScene(scene);
    Image frame;
    ASSERT_TRUE(gl->readPixels(width, height, frame));
    // Two pixels in from each side: red where the rectangle lies, and the clear colour where
    // nothing was drawn.
    EXPECT_TRUE(near(pixelAt(frame, 2, height / 2), kRed));
    EXPECT_TRUE(near(pixelAt(frame, width - 2, height / 2), kBlue));
    // Comes after the pixels are read, because a buffer swap may leave the back buffer's contents
    // undefined.
    gl->getSurface().present();
}

}  // namespace
