/*
 * Steps a scene frame by frame and checks when timers and per-frame updates run, in what order and
 * with what elapsed time. Each test builds its own Driver, whose step advances time by a sixtieth
 * of a second, and compares what the callbacks recorded with the expected frames. The callbacks
 * refer to locals of the test, so they may run only while those locals live. The last two tests
 * pin down that work asked for during a frame begins with the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestActions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;

namespace {

// Appends its name to a shared log on each update, so the log shows the order of updates. The log
// is borrowed and must outlive the last update.
class Ticker : public Node {
public:
    static Ticker* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Ticker();
        node->log_ = log;
        node->name_ = std::move(name);
        // The pool owns the node from here on, so a caller has to add it to a parent before the
        // next frame if it is to stay alive.
        node->autorelease();
        return node;
    }
    void update(float) override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST(Scheduler, IntervalsCountFixedFrames) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;  // frames (from 1) on which the callback runs, within 200
    };
    // Seconds turn into frames at 60 a second, and the repeat count excludes the first run. So a
    // delay of 0.25 and an interval of 1 with one repeat run on frame 15 and on frame 15 + 60 =
    // 75.
    const Case cases[] = {
        {0, Scheduler::REPEAT_FOREVER, 0, {1, 2, 3}},
        {1, Scheduler::REPEAT_FOREVER, 0, {60, 120, 180}},
        {0.5f, 2, 0, {30, 60, 90}},
        {1, 1, 0.25f, {15, 75}},
        {0, 0, 2, {120}},
    };
    for (const Case& c : cases) {
        std::vector<int> frames;
        int frame = 0;
        scene->schedule([&](float) { frames.push_back(frame); }, c.interval, c.repeat, c.delay, "timer");
        for (frame = 1; frame <= 200; ++frame) {
            driver.step();
            // Stops the every-frame timer at three entries, as it would otherwise record 200. The
            // cases with one or two runs go through all 200 frames, so a surplus run would show
            // up.
            if (c.frames.size() == 3 && frames.size() == 3) break;
        }
        EXPECT_EQ(frames, c.frames) << c.interval << " " << c.repeat << " " << c.delay;
        // Frees the key for the next case and drops a callback that refers to this iteration's
        // locals.
        scene->unschedule("timer");
    }
}

TEST(Scheduler, CallbacksGetTheTimeSinceTheirLastRun) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    std::vector<float> everyFrame, everySecond;
    scene->schedule([&](float dt) { everyFrame.push_back(dt); }, "frame");
    scene->schedule([&](float dt) { everySecond.push_back(dt); }, 1, "second");
    driver.step(120);
    ASSERT_EQ(everyFrame.size(), 120u);
    EXPECT_FLOAT_EQ(everyFrame.back(), 1.0f / 60);
    ASSERT_EQ(everySecond.size(), 2u);
    // The time is a sum of sixty float steps, hence a tolerance instead of an exact match.
    EXPECT_NEAR(everySecond[1], 1.0f, 1e-4);
}

TEST(Scheduler, UpdatesRunByPriorityThenArrivalAndUnscheduleHolds) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    std::vector<std::string> log;
    auto* late = Ticker::create(&log, "late");
    auto* early = Ticker::create(&log, "early");
    auto* first = Ticker::create(&log, "first");
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(first)})
        scene->addChild(n);
    // A lower number runs earlier, and the nodes are added in a different order from the expected
    // one, so child order alone can't produce the result.
    late->scheduleUpdateWithPriority(1);
    early->scheduleUpdate();
    first->scheduleUpdateWithPriority(-5);
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "early", "late"}));
    log.clear();
    early->unscheduleUpdate();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    log.clear();
    // Leaving the tree must end the updates that were never unscheduled by hand.
    scene->removeAllChildren();
    driver.step();
    EXPECT_TRUE(log.empty());
}

TEST(Scheduler, WorkScheduledDuringAFrameStartsWithTheNext) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    int inner = 0;
    scene->scheduleOnce([&](float) { scene->schedule([&](float) { ++inner; }, "inner"); }, 0, "outer");
    driver.step();
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(scene->isScheduled("inner"));
    EXPECT_FALSE(scene->isScheduled("outer"));
    driver.step();
    EXPECT_EQ(inner, 1);
    // A callback that unschedules itself runs no more.
    scene->schedule(
        [&](float) {
            // The callback goes on to use its captures after unscheduling itself, so the scheduler
            // has to keep the closure alive until it returns.
            scene->unschedule("self");
            ++inner;
        },
        "self");
    driver.step(3);
    EXPECT_EQ(inner, 5);  // "inner" three times, "self" once
}

TEST(Scheduler, EveryWayOfAskingDuringOrAfterAFrameStartsWithTheNext) {
    struct Case {
        const char* name;
        // Makes `ask` run during the coming frame, or returns it to run once that frame is over.
        std::function<std::function<void()>(Scene*, std::function<void()> ask)> arrange;
    };
    const Case cases[] = {
        {"between frames", [](Scene*, std::function<void()> ask) { return ask; }},
        {"from a timer",
         [](Scene* scene, std::function<void()> ask) {
             scene->scheduleOnce([ask](float) { ask(); }, 0, "asker");
             return std::function<void()>();
         }},
        {"from an update",
         [](Scene* scene, std::function<void()> ask) {
             Director::getInstance()->getScheduler()->scheduleUpdate(scene, 0, false, [scene, ask](float) {
                 // Asking comes first, then the update removes itself. If it stayed, frame 2 would
                 // ask again and the timer would record 3 instead of 2.
                 ask();
                 Director::getInstance()->getScheduler()->unscheduleUpdate(scene);
             });
             return std::function<void()>();
         }},
        {"from an action call-back",
         [](Scene* scene, std::function<void()> ask) {
             scene->runAction(core_test::Call::create(ask));
             return std::function<void()>();
         }},
    };
    for (const Case& c : cases) {
        Driver driver;
        auto* scene = Scene::create();
        // The requested update needs a target of its own: the update case unschedules the scene's
        // update right after asking and would take the new one with it.
        auto* other = Node::create();
        scene->addChild(other);
        driver.runScene(scene);
        // Holds 1 through the first step and the call after it, so a callback that runs too early
        // records 1.
        int frame = 1;
        int timerFrame = 0, updateFrame = 0;
        auto ask = [&] {
            scene->scheduleOnce([&](float) { timerFrame = frame; }, 0, "once");
            driver.director()->getScheduler()->scheduleUpdate(other, 0, false, [&](float) {
                // The update runs on every later frame as well, so only the first one is kept.
                if (!updateFrame) updateFrame = frame;
            });
        };
        auto afterFrame = c.arrange(scene, ask);
        driver.step();
        if (afterFrame) afterFrame();
        for (frame = 2; frame <= 3; ++frame)
            driver.step();
        EXPECT_EQ(timerFrame, 2) << c.name;
        EXPECT_EQ(updateFrame, 2) << c.name;
    }
}

}  // namespace
