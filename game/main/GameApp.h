#pragma once

#include <cstdint>

#include "engine/core/Application.h"

// The application object the platform drives: at launch it sets up the view and the design
// resolution, creates and starts the game-state record, registers the main scene for the screens
// that lead to it and runs the splash; it saves and pauses when the app goes to the background and
// catches up when it comes back. The library's load hook (and the desktop host) make the one
// instance through getInstance.
class GameApp : public engine::Application {
public:
    static GameApp* getInstance();

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Returns to the foreground counted while the main scene runs with the tutorial over; not stored.
    int32_t _appLaunchCount = 0;
};
