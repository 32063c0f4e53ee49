#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"
#include "engine/core/View.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace engine::testing {

struct DriverOptions {
    // Frame in pixels; the design resolution is 640 x 960 with fixed height when the frame's
    // height / width is below 1.5 and fixed width otherwise.
    Size frameSize{640, 960};
    int64_t clock = 1700000000;  // epoch seconds at the first frame
    int32_t utcOffset = 0;       // local time zone, seconds east of UTC
    unsigned seed = 1;
    LanguageType language = LanguageType::ENGLISH;
    // Search path for the game's files: the source tree's artworks/.
    bool useArtworks = true;
    // The driver's folder (the writable path is its data/), kept when the driver goes; empty: a
    // fresh temporary folder, removed with the driver.
    std::string dataDir = {};
};

// A finger of a multi-touch event, at a design point (y up).
struct Finger {
    int id;
    Vec2 point;
};

// A headless director for tests: a set clock and time zone, a seeded random source, a fresh
// store in a temporary folder, fixed-step frames and touches at design coordinates. One at a time.
// Making and destroying one ends every singleton (engine/base/Singleton.h), so no test sees what
// an earlier one left.
class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Director* director() const;
    const std::string& tempDir() const { return tempDir_; }

    // The process ends and starts again at the given clock: every singleton goes, the store's
    // folder stays, as when a player closes the app and opens it later.
    void relaunch(int64_t clock);

    // Frames of dt seconds; the set clock moves with them.
    void step(int frames = 1, float dt = 1.0f / 60);
    // As many frames of dt as fit in the time (rounded to the nearest frame).
    void stepSeconds(double seconds, float dt = 1.0f / 60);
    // Frames until done() holds, for answers that come from other threads (HTTP replies, calls
    // from Java): a frame runs only while such an answer waits for the main thread, so the set
    // clock moves no further than the answers need. False when wallSeconds of real time pass first.
    bool stepUntil(const std::function<bool()>& done, double wallSeconds = 10);
    // Waits, running no frame, until an answer from another thread waits for the main thread;
    // false when wallSeconds pass first.
    static bool waitForAnswer(double wallSeconds = 10);
    // Runs the scene and one frame, so it is on stage.
    void runScene(Scene* scene);

    // Touches at design points (y up). Nothing steps between them unless the test steps.
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    void tap(const Vec2& point, int id = 0);
    // Several fingers in one event each, as a phone reports a pinch.
    void touchesDown(const std::vector<Finger>& fingers);
    void touchesMove(const std::vector<Finger>& fingers);
    void touchesUp(const std::vector<Finger>& fingers);
    void touchesCancel(const std::vector<Finger>& fingers);
    // The desktop mouse wheel over a design point: notches, positive away from the user.
    void scrollWheel(const Vec2& point, float notches);
    void pressBack();

    // Depth-first from the running scene, in draw order.
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    std::vector<Node*> findAllByName(const std::string& name) const;
    // The text a label shows; "" for a node that is not a label.
    static std::string textOf(const Node* node);

private:
    Vec2 toFrame(const Vec2& designPoint) const;
    std::vector<TouchInput> toFrame(const std::vector<Finger>& fingers) const;
    void setUp();

    DriverOptions options_;
    std::string tempDir_;
};

}  // namespace engine::testing
