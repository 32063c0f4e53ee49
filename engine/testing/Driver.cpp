/*
 * Runs the engine headless on the calling thread, so a test decides when time passes, when a frame
 * runs and when input arrives. The constructor and relaunch both clear the process-wide state and
 * then configure the file paths, clock, random seed, audio backend and view again. From there the
 * test alternates input, which goes to the view's handlers, with steps that advance the clock and
 * run the director's main loop. The finders read the running scene's node tree directly. The
 * director is looked up afresh on each use, because relaunch destroys the old one.
 */
#include "engine/testing/Driver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"

#ifndef IDLE_SOURCE_DIR
#error "IDLE_SOURCE_DIR must name the source tree"
#endif

namespace engine::testing {

namespace {
// Every singleton, the engine's with the game's, newest first: the game's lean on the engine's
// until they go.
void resetProcessState() {
    AudioEngine::end();
    destroyAllSingletons();
    Label::purgeFontCache();
    AutoreleasePool::instance().drain();
    MainThreadQueue::clear();
    Random::clearScript();
}

// Visits a node before its children. A null root visits nothing, so the finders simply come back
// empty when no scene is running.
void walk(Node* node, const std::function<void(Node*)>& visit) {
    if (!node) return;
    visit(node);
    for (Node* child : node->getChildren())
        walk(child, visit);
}
}  // namespace

Driver::Driver(DriverOptions options) : options_(options) {
    resetProcessState();
    if (options_.dataDir.empty()) {
        // mkdtemp writes the unique name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/idle-test-XXXXXX";
        char* made = mkdtemp(pattern);
        tempDir_ = made ? made : "/tmp/idle-test";
    } else {
        tempDir_ = options_.dataDir;
    }
    setUp();
}

// tempDir_ is left alone, so setUp points the new run at the files the last one wrote. The seed is
// applied again too, so the random sequence starts over.
void Driver::relaunch(int64_t clock) {
    resetProcessState();
    options_.clock = clock;
    setUp();
}

void Driver::setUp() {
    FileAccess::resetForTests();
    FileAccess::setWritablePath(tempDir_ + "/data");
    FileAccess::setResourceRoot(IDLE_SOURCE_DIR);
    if (options_.useArtworks) FileAccess::addSearchPath("artworks");

    Clock::set(options_.clock);
    Clock::setUtcOffset(options_.utcOffset);
    Random::seed(options_.seed);
    Application::setDeviceLanguage(options_.language);
    // Tests never reach for a sound device; the null backend keeps ids, states and positions.
    AudioEngine::setBackend(AudioEngine::Backend::Null);

    Director* director = Director::getInstance();
    View* view = director->getView();
    view->setFrameSize(options_.frameSize);
    // A 750 x 1334 frame has a ratio of about 1.78 and keeps the design width; 768 x 1024 gives
    // about 1.33 and keeps the height.
    bool tall = options_.frameSize.height / options_.frameSize.width >= 1.5f;
    view->setDesignResolutionSize(640, 960,
                                  tall ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT);
    director->setAnimationInterval(1.0 / 60);
    director->startAnimation();
}

Driver::~Driver() {
    // The singletons go first, so the store can still write and close its database before the
    // folder is removed.
    resetProcessState();
    FileAccess::resetForTests();
    Clock::useSystemTime();
    Clock::useSystemZone();
    if (!options_.dataDir.empty()) return;
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which would terminate
    // the process from a destructor.
    std::filesystem::remove_all(tempDir_, ignored);
}

Director* Driver::director() const {
    return Director::getInstance();
}

void Driver::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the frame already sees the time at its end.
        Clock::advance(dt);
        Director::getInstance()->mainLoop(dt);
    }
}

void Driver::stepSeconds(double seconds, float dt) {
    // 1.0f / 60 is slightly more than a sixtieth, so one second divides to about 59.999997;
    // rounding gives 60 frames where truncation would give 59.
    step(static_cast<int>(std::lround(seconds / dt)), dt);
}

bool Driver::stepUntil(const std::function<bool()>& done, double wallSeconds) {
    // Real time sets the limit, since the set clock stands still while no frame runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (MainThreadQueue::pendingCount() > 0) {
            step();
        } else {
            std::this_thread::yield();
        }
    }
    return true;
}

// Takes nothing from the queue: the answer is still pending on return.
bool Driver::waitForAnswer(double wallSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (MainThreadQueue::pendingCount() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

void Driver::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    // This frame also moves the set clock on by a sixtieth of a second.
    step();
}

Vec2 Driver::toFrame(const Vec2& designPoint) const {
    Director* director = Director::getInstance();
    return director->getView()->viewToFrame(director->convertToUI(designPoint));
}

void Driver::touchDown(const Vec2& point, int id) {
    director()->getView()->handleTouchBegan(id, toFrame(point));
}
void Driver::touchMove(const Vec2& point, int id) {
    director()->getView()->handleTouchMoved(id, toFrame(point));
}
void Driver::touchUp(const Vec2& point, int id) {
    director()->getView()->handleTouchEnded(id, toFrame(point));
}
void Driver::touchCancel(const Vec2& point, int id) {
    director()->getView()->handleTouchCancelled(id, toFrame(point));
}

// Both events fall at the same clock time; a held press needs touchDown, step and touchUp.
void Driver::tap(const Vec2& point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

std::vector<TouchInput> Driver::toFrame(const std::vector<Finger>& fingers) const {
    std::vector<TouchInput> inputs;
    for (const Finger& finger : fingers)
        inputs.push_back({finger.id, toFrame(finger.point)});
    return inputs;
}

void Driver::touchesDown(const std::vector<Finger>& fingers) {
    director()->getView()->handleTouchesBegan(toFrame(fingers));
}
void Driver::touchesMove(const std::vector<Finger>& fingers) {
    director()->getView()->handleTouchesMoved(toFrame(fingers));
}
void Driver::touchesUp(const std::vector<Finger>& fingers) {
    director()->getView()->handleTouchesEnded(toFrame(fingers));
}
void Driver::touchesCancel(const std::vector<Finger>& fingers) {
    director()->getView()->handleTouchesCancelled(toFrame(fingers));
}

void Driver::scrollWheel(const Vec2& point, float notches) {
    director()->getView()->handleMouseScroll(toFrame(point), notches);
}

void Driver::pressBack() {
    director()->getView()->handleKey(KeyCode::KEY_BACK, true);
    director()->getView()->handleKey(KeyCode::KEY_BACK, false);
}

Node* Driver::findByName(const std::string& name) const {
    auto all = findAllByName(name);
    return all.empty() ? nullptr : all.front();
}

Node* Driver::findByTag(int tag) const {
    Node* found = nullptr;
    walk(director()->getRunningScene(), [&](Node* node) {
        // The walk can't stop early, so the check on found keeps the first match from being
        // overwritten by later ones.
        if (!found && node->getTag() == tag) found = node;
    });
    return found;
}

std::string Driver::textOf(const Node* node) {
    // The cast of a null node is null as well, so a failed find can be passed straight in and
    // reads as "".
    const auto* label = dynamic_cast<const Label*>(node);
    return label ? label->getString() : "";
}

// The pointers are plain and hold no reference, so look nodes up again after a step that may have
// removed them.
std::vector<Node*> Driver::findAllByName(const std::string& name) const {
    std::vector<Node*> found;
    walk(director()->getRunningScene(), [&](Node* node) {
        if (node->getName() == name) found.push_back(node);
    });
    return found;
}

}  // namespace engine::testing
