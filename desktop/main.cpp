// The desktop host: runs the game library the way the phone would, in real time, in a window or
// headless. The window's mouse is one finger, its wheel the zoom of the views that zoom, Escape
// the back key, and minimising it sends the app to the background. Closing the window, Ctrl-C and
// SIGTERM leave the app, which saves, and end the program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "desktop/BrowserOpener.h"
#include "desktop/HeadlessStart.h"
#include "desktop/JavaHost.h"
#include "desktop/QuitSignals.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/render/SurfaceWindow.h"
#include "engine/storage/FileAccess.h"
#include "game/main/GameApp.h"

#ifndef IDLE_SOURCE_DIR
#error "IDLE_SOURCE_DIR must name the source tree, where artworks/ is"
#endif

namespace {

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 960;
constexpr double kHeadlessSeconds = 5;
// While in the background the host only waits for the window to come back.
constexpr int kBackgroundWaitMs = 100;

constexpr const char* kUsage =
    "usage: idlebattle [--headless] [--seconds N] [--screenshot FILE] [--data-dir DIR] [--language en|ja]\n"
    "                  [--no-java]\n"
    "  --headless         draw offscreen, without a window\n"
    "  --seconds N        run for N seconds (headless default 5; a window runs until closed)\n"
    "  --screenshot FILE  when the run ends, capture the screen to the PNG FILE, then exit\n"
    "  --data-dir DIR     where the game keeps its store (default: ~/.local/share/idlebattle)\n"
    "  --language en|ja   the device language (default: from LANG, else en)\n"
    "  --no-java          start no JVM: every bridged call answers its default\n";

struct Options {
    bool headless = false;
    double seconds = 0;  // 0: headless default, or until the window closes
    std::string screenshot;
    std::string dataDir;
    LanguageType language = LanguageType::ENGLISH;
    bool java = true;
};

LanguageType languageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    return lang && std::string(lang).rfind("ja", 0) == 0 ? LanguageType::JAPANESE : LanguageType::ENGLISH;
}

bool parse(int argc, char** argv, Options& options) {
    options.language = languageFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-java") {
            options.java = false;
        } else if (arg == "--seconds" && hasValue) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(options.seconds > 0)) {
                std::fprintf(stderr, "idlebattle: --seconds needs a positive number, not '%s'\n", argv[i]);
                return false;
            }
        } else if ((arg == "--screenshot" || arg == "--data-dir") && hasValue) {
            std::string value = argv[++i];
            if (value.empty()) {
                std::fprintf(stderr, "idlebattle: %s needs a path\n", arg.c_str());
                return false;
            }
            (arg == "--screenshot" ? options.screenshot : options.dataDir) =
                std::filesystem::absolute(value).string();
        } else if (arg == "--language" && hasValue) {
            std::string code = argv[++i];
            if (code != "en" && code != "ja") {
                std::fprintf(stderr, "idlebattle: --language is en or ja, not '%s'\n", code.c_str());
                return false;
            }
            options.language = code == "ja" ? LanguageType::JAPANESE : LanguageType::ENGLISH;
        } else {
            std::fputs(kUsage, stderr);
            return false;
        }
    }
    if (options.seconds == 0 && (options.headless || !options.screenshot.empty())) {
        options.seconds = kHeadlessSeconds;
    }
    return true;
}

// The services the game calls into, set up before it launches.
void setUpPlatform(const Options& options) {
    FileAccess::setResourceRoot(IDLE_SOURCE_DIR);
    FileAccess::addSearchPath("artworks");
    if (!options.dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.dataDir, ignored);
        FileAccess::setWritablePath(options.dataDir);
    }
    Application::setDeviceLanguage(options.language);
    Application::setOpenURLHandler(
        [browser = BrowserOpener()](const std::string& url) { return browser.open(url); });
}

// The game's application object, as the phone's loader makes it.
Application* createApplication() {
    return GameApp::getInstance();
}

// The frame size in pixels, and a design resolution that keeps its width on tall frames and its
// height on wide ones; the window keeps the policy when resized.
void setUpView(const Size& frame) {
    View* view = Director::getInstance()->getView();
    view->setFrameSize(frame);
    bool tall = frame.height / frame.width >= 1.5f;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  tall ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT);
}

// Draws frames on the surface from now on; without a surface, or when the renderer cannot start
// (the surface is then gone), frames run but draw nothing and the answer is false.
bool attachRenderer(std::unique_ptr<Surface> surface) {
    if (!surface) {
        log("desktop host: no OpenGL ES to draw with; frames run but draw nothing");
        return false;
    }
    auto renderer = GLRenderer::create(std::move(surface));
    if (!renderer) {
        log("desktop host: the GL renderer cannot start; frames run but draw nothing");
        return false;
    }
    Director::getInstance()->setRenderer(std::move(renderer));
    return true;
}

// A window with its renderer when asked and possible; else the host runs headless, on the
// headless frame size, and its renderer comes later. Returns the window, when there is one, for
// its events.
WindowSurface* openWindow(Options& options) {
    if (options.headless) return nullptr;
    auto window = WindowSurface::create("Idle battle", kDesignWidth, kDesignHeight);
    if (!window) {
        log("desktop host: no window could be opened; running headless instead");
        options.headless = true;
        if (options.seconds == 0) options.seconds = kHeadlessSeconds;
        return nullptr;
    }
    WindowSurface* opened = window.get();
    setUpView({static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())});
    return attachRenderer(std::move(window)) ? opened : nullptr;
}

// `seconds` after `start`; never for a run without an end, or one past the clock's range.
SteadyClock::time_point endOfRun(SteadyClock::time_point start, double seconds) {
    const double room = std::chrono::duration<double>(SteadyClock::time_point::max() - start).count();
    if (!(seconds > 0) || seconds >= room) return SteadyClock::time_point::max();
    return start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

class Host {
public:
    Host(Application* app, WindowSurface* window, SteadyClock::time_point processStart)
        : app_(app), window_(window), processStart_(processStart) {}

    // Frames in real time until the window closes, a quit signal comes or `seconds` (when
    // positive) have passed.
    void run(double seconds) {
        Director* director = Director::getInstance();
        const auto interval = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        const auto start = SteadyClock::now();
        const auto end = endOfRun(start, seconds);
        last_ = start;
        while (!quit_) {
            if (window_) {
                for (const WindowEvent& event : window_->pollEvents(inBackground_ ? kBackgroundWaitMs : 0))
                    handle(event);
            }
            if (quit_ || quitSignal() || SteadyClock::now() >= end) break;
            if (inBackground_) continue;
            // The first frame has been shown: the network may load what it needs.
            if (firstFrameLogged_ && transfersHeld_) {
                transfersHeld_ = false;
                HttpClient::releaseTransfers();
            }
            auto frameStart = frame();
            if (!firstFrameLogged_) {
                // How long a player looks at nothing; the start-up benchmark reads this line.
                firstFrameLogged_ = true;
                log("desktop host: first frame drawn %.1f ms after start",
                    std::chrono::duration<double, std::milli>(SteadyClock::now() - processStart_).count());
            }
            // The run's end need not wait for the next frame's time.
            std::this_thread::sleep_until(std::min(frameStart + interval, end));
        }
    }

    // One more frame, captured to `path`; false when the capture failed.
    bool screenshot(const std::string& path) {
        if (inBackground_) {
            log("desktop host: no screenshot while the app is in the background");
            return false;
        }
        bool succeeded = false;
        captureScreen(
            [&](bool ok, const std::string& fullPath) {
                succeeded = ok;
                if (ok) log("desktop host: screenshot written to %s", fullPath.c_str());
            },
            path);
        frame();
        return succeeded;
    }

    // Leaving the desktop program is leaving the app: the game gets its chance to save.
    void leave() {
        if (!inBackground_) enterBackground();
    }

private:
    SteadyClock::time_point frame() {
        auto now = SteadyClock::now();
        Director::getInstance()->mainLoop(
            static_cast<float>(std::chrono::duration<double>(now - last_).count()));
        last_ = now;
        // After the frame's read-backs: a swapped back buffer holds nothing.
        if (window_) window_->present();
        return now;
    }

    void enterBackground() {
        inBackground_ = true;
        Director* director = Director::getInstance();
        director->getView()->cancelAllTouches();
        app_->applicationDidEnterBackground();
        director->stopAnimation();
    }

    void enterForeground() {
        inBackground_ = false;
        Director::getInstance()->startAnimation();
        app_->applicationWillEnterForeground();
        // Time away is the game's to catch up on through its clock, not one giant frame.
        last_ = SteadyClock::now();
    }

    void handle(const WindowEvent& event) {
        View* view = Director::getInstance()->getView();
        using Type = WindowEvent::Type;
        switch (event.type) {
            case Type::QUIT:
                quit_ = true;
                break;
            case Type::TOUCH_BEGAN:
                view->handleTouchBegan(0, event.pixel);
                break;
            case Type::TOUCH_MOVED:
                view->handleTouchMoved(0, event.pixel);
                break;
            case Type::TOUCH_ENDED:
                view->handleTouchEnded(0, event.pixel);
                break;
            case Type::WHEEL:
                view->handleMouseScroll(event.pixel, event.wheel);
                break;
            case Type::BACK_PRESSED:
            case Type::BACK_RELEASED:
                view->handleKey(KeyCode::KEY_BACK, event.type == Type::BACK_PRESSED);
                break;
            case Type::RESIZED:
                view->setFrameSize(event.frameSize);
                break;
            case Type::ENTERED_BACKGROUND:
                if (!inBackground_) enterBackground();
                break;
            case Type::ENTERED_FOREGROUND:
                if (inBackground_) enterForeground();
                break;
        }
    }

    Application* app_;
    WindowSurface* window_;
    SteadyClock::time_point processStart_;
    SteadyClock::time_point last_;
    bool firstFrameLogged_ = false;
    bool transfersHeld_ = true;
    bool inBackground_ = false;
    bool quit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = SteadyClock::now();
    // Before anything that may install handlers of its own: SDL keeps one it finds.
    catchQuitSignals();
    Options options;
    if (!parse(argc, argv, options)) return 2;
    setUpPlatform(options);

    Application* app = createApplication();
    app->initSurfaceAttributes();
    WindowSurface* window = openWindow(options);
    // Headless, the surface is made while the game launches and the splash's picture decodes: the
    // launch draws nothing.
    HeadlessStart headlessStart;
    if (options.headless) {
        headlessStart.start(kDesignWidth, kDesignHeight);
        setUpView({kDesignWidth, kDesignHeight});
    }
    Director* director = Director::getInstance();
    // The phone's Java part: when a JVM is installed it starts here and meets the library's load
    // hook; without one every bridged call answers its default.
    if (options.java) {
        startJavaHost();
    } else {
        log("desktop host: --no-java; the game runs on the bridge's defaults");
    }
    // The launch's requests load libcurl and its two dozen libraries on the HTTP worker, and the
    // dynamic loader takes one at a time: they wait until the first frame has been shown, and
    // Mesa's go first.
    HttpClient::holdTransfers();
    headlessStart.awaitDisplay();
    if (!app->applicationDidFinishLaunching()) {
        log("desktop host: the application did not launch");
        destroyAllSingletons();
        return 1;
    }
    HeadlessSurface* headless = nullptr;
    if (options.headless) {
        director->getTextureCache()->decodeAll();
        std::unique_ptr<HeadlessSurface> surface = headlessStart.take();
        HeadlessSurface* made = surface.get();
        if (attachRenderer(std::move(surface))) headless = made;
    }
    if (!director->getRunningScene()) director->runWithScene(Scene::create());
    if (window && !director->getView()->getTitle().empty()) window->setTitle(director->getView()->getTitle());

    Host host(app, window, processStart);
    host.run(options.seconds);
    if (const char* signal = quitSignal()) log("desktop host: %s; leaving as a closed window does", signal);
    int status = 0;
    if (!options.screenshot.empty() && !host.screenshot(options.screenshot)) status = 1;
    log("desktop host: %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    host.leave();
    if (headless) headless->keepContextUntilExit();
    // The store closes with the rest, after what the game saved on leaving.
    destroyAllSingletons();
    // What is left belongs to the system libraries (Mesa's display and its threads, fontconfig's
    // caches): the process's end frees it at once, where their own teardown at exit takes a
    // headless run milliseconds.
    std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
