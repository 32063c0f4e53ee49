/*
 * Steps a Director frame by frame through a Driver and checks which scene runs, what the scenes go
 * through and in what order. A scene change is only a request that a later frame carries out, so
 * the tests ask, step, and then compare a shared log of strings. LoggingScene writes that log from
 * its entry on stage down to its destructor, so the log shows when a scene is let go as well as
 * when it leaves. The remaining tests cover design resolution, coordinate conversion, stopping the
 * animation and the Application hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestActions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/core/View.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;
using engine::testing::DriverOptions;

namespace {

// Logs its life on stage.
class LoggingScene : public Scene {
public:
    // The result is autoreleased, so the caller must hand it to the director or retain it before
    // the pool lets go. The name is kept as a bare pointer and has to outlive the scene, which the
    // string literals used here do.
    static LoggingScene* create(std::vector<std::string>* log, const char* name) {
        auto* scene = new LoggingScene();
        scene->log_ = log;
        scene->name_ = name;
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(std::string(name_) + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(std::string(name_) + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(std::string(name_) + " cleanup");
    }

protected:
    // Being protected, this runs through the reference count and not through a plain delete by a
    // test. It still writes to the log, so the vector must outlive the last reference to the
    // scene.
    ~LoggingScene() override { log_->push_back(std::string(name_) + " freed"); }

private:
    std::vector<std::string>* log_ = nullptr;
    const char* name_ = "";
};

// The dividing line is the ratio 960 / 640 = 1.5. A taller frame keeps the width at 640 and
// stretches the height: 1080x1920 gives scale 1080 / 640 = 1.6875. A squatter one keeps the height
// at 960: 768x1024 gives scale 1024 / 960, and 768 divided by that is a width of 720.
TEST(Director, DesignResolutionFollowsTheFrameShape) {
    struct Case {
        Size frame;
        Size win;
        float scale;
    };
    const Case cases[] = {
        {{640, 960}, {640, 960}, 1},    // 1.5: fixed width
        {{640, 1136}, {640, 1136}, 1},  // tall phone: taller design
        {{640, 1138}, {640, 1138}, 1},
        {{1080, 1920}, {640, 1138}, 1.6875f},      // 1920 / 1.6875 = 1137.8 -> 1138
        {{768, 1024}, {720, 960}, 1024.0f / 960},  // tablet (ratio 1.33): fixed height
    };
    for (const Case& c : cases) {
        DriverOptions options;
        options.frameSize = c.frame;
        Driver driver(options);
        Director* director = driver.director();
        EXPECT_EQ(director->getWinSize(), c.win) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(director->getVisibleSize(), c.win);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_FLOAT_EQ(director->getView()->getScaleX(), c.scale);
    }
}

TEST(Director, ViewPointsConvertToDesignPointsWithYUp) {
    Driver driver;
    Director* director = driver.director();
    // The flip is taken from the design height of 960: a y of 0 becomes 960, and below a y of 900
    // becomes 60.
    EXPECT_EQ(director->convertToGL({10, 0}), (Vec2{10, 960}));
    EXPECT_EQ(director->convertToUI({10, 900}), (Vec2{10, 60}));
    View* view = director->getView();
    view->setFrameSize({1280, 1920});
    // A 1280x1920 frame shows the 640x960 design at scale 2, so the frame point is halved. The y
    // is not flipped at this stage: 1920 becomes 960, not 0.
    EXPECT_EQ(view->frameToView({640, 1920}), (Vec2{320, 960}));
}

TEST(Director, SceneChangesWaitForTheNextFrame) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still logs exits
    Driver driver;
    Director* director = driver.director();
    auto* first = LoggingScene::create(&log, "first");
    director->runWithScene(first);
    // Even the very first scene is only pending until a frame has run.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    driver.step();
    EXPECT_EQ(director->getRunningScene(), first);

    auto* second = LoggingScene::create(&log, "second");
    // Asked for from inside a callback: the running scene stays until the callback returns and
    // the frame is over.
    first->runAction(core_test::Call::create([&] {
        director->replaceScene(second);
        EXPECT_EQ(director->getRunningScene(), first);
        log.push_back("callback returns");
    }));
    driver.step();
    EXPECT_EQ(director->getRunningScene(), first);
    driver.step();
    EXPECT_EQ(director->getRunningScene(), second);
    // The old scene is freed before the new one enters, so from here on `first` dangles and may
    // only be compared, not dereferenced.
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "callback returns", "first exit", "first cleanup",
                                             "first freed", "second enter"}));
}

TEST(Director, PushPausesTheSceneBelowAndPopResumesIt) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still logs exits
    Driver driver;
    Director* director = driver.director();
    auto* below = LoggingScene::create(&log, "below");
    int updates = 0;
    float progressed = 0;
    below->schedule([&](float) { ++updates; }, "tick");
    below->runAction(core_test::Probe::create(10, [&](float t) { progressed = t; }));
    driver.runScene(below);
    // runScene has already run one frame, hence the one tick before any explicit step.
    EXPECT_EQ(updates, 1);

    auto* top = LoggingScene::create(&log, "top");
    director->pushScene(top);
    driver.step();  // the push happens at the start of this frame
    // Read after the frame that made the push, so the 30 frames below are measured from a moment
    // when the lower scene was already paused.
    float atPush = progressed;
    driver.step(30);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(progressed, atPush);
    EXPECT_EQ(director->getRunningScene(), top);
    EXPECT_EQ(director->getSceneStackSize(), 2u);

    director->popScene();
    driver.step();
    EXPECT_EQ(director->getRunningScene(), below);
    // The scene below enters and ticks within the same frame, so one step is enough to go from 1
    // to 2.
    EXPECT_EQ(updates, 2);
    EXPECT_GT(progressed, atPush);
    // The scene below logs an exit but no cleanup. That difference is what lets its schedule and
    // its action carry on after the pop.
    EXPECT_EQ(log, (std::vector<std::string>{"below enter", "below exit", "top enter", "top exit",
                                             "top cleanup", "top freed", "below enter"}));
}

// Two requests made in one callback must leave the same trace as if a frame had passed between
// them, minus the steps that cancel out. A scene that was merely passed over neither enters nor
// exits: "below" stays silent in the first case, and "third" is cleaned up without ever having
// entered in the second.
TEST(Director, SceneChangesAskedForTogetherTakeEffectAsIfOneAfterTheOther) {
    struct Case {
        const char* name;
        std::vector<const char*> stack;  // bottom first; the last one runs
        std::function<void(Director*, std::function<Scene*(const char*)> make)> ask;
        std::vector<std::string> log;
        std::string running;
    };
    const Case cases[] = {
        {"pop, then push",
         {"below", "top"},
         [](Director* d, auto make) {
             d->popScene();
             d->pushScene(make("third"));
         },
         {"top exit", "top cleanup", "top freed", "third enter"},
         "third"},
        {"push, then pop",
         {"below", "top"},
         [](Director* d, auto make) {
             d->pushScene(make("third"));
             d->popScene();
         },
         {"third cleanup", "third freed"},
         "top"},
        {"pop to the root",
         {"root", "middle", "top"},
         [](Director* d, auto) { d->popToRootScene(); },
         {"top exit", "top cleanup", "top freed", "middle cleanup", "middle freed", "root enter"},
         "root"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;  // outlives the driver, whose teardown still logs
        Driver driver;
        Director* director = driver.director();
        // The name is set on the node too, because the final check reads getName() from a plain
        // Scene. The empty "tick" schedule is a marker that a cleanup would remove.
        auto make = [&](const char* name) -> Scene* {
            auto* scene = LoggingScene::create(&log, name);
            scene->setName(name);
            scene->schedule([](float) {}, "tick");
            return scene;
        };
        for (const char* name : c.stack)
            director->pushScene(make(name));
        driver.step();
        // Drops the entries made while the stack was built, leaving just what the requests cause.
        log.clear();
        // The requests are made from an action, in the middle of a frame, so that frame must end
        // with the log still empty. The next one applies them.
        director->getRunningScene()->runAction(core_test::Call::create([&] { c.ask(director, make); }));
        driver.step();
        EXPECT_TRUE(log.empty()) << c.name;
        driver.step();
        EXPECT_EQ(log, c.log) << c.name;
        Scene* running = director->getRunningScene();
        ASSERT_NE(running, nullptr) << c.name;
        EXPECT_EQ(running->getName(), c.running) << c.name;
        // The marker is still there, so the scene left running was not cleaned up on the way.
        EXPECT_TRUE(running->isScheduled("tick")) << c.name;
    }
}

TEST(Director, FadeTransitionSwapsAtHalfTimeAndHandsOverAtTheEnd) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still logs exits
    Driver driver;
    Director* director = driver.director();
    auto* first = LoggingScene::create(&log, "first");
    driver.runScene(first);
    auto* second = LoggingScene::create(&log, "second");
    int secondUpdates = 0;
    second->schedule([&](float) { ++secondUpdates; }, "tick");
    director->replaceScene(TransitionFade::create(0.3f, second));
    driver.step();  // transition starts: both scenes on stage, touches off
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    EXPECT_EQ(log.back(), "second enter");
    driver.step(9);  // 0.15 s
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    driver.step(8);  // 0.30 s: the transition finishes and asks for the hand-over
    // Eighteen frames of 1/60 s make up the 0.3 s, but the transition itself is still the running
    // scene until its request is served.
    EXPECT_NE(director->getRunningScene(), second);
    driver.step();
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    // Unlike a plain replace, the new scene enters before the old one exits. It also enters just
    // once: the hand-over does not take it off stage and put it back.
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "second enter", "first exit", "first cleanup",
                                             "first freed"}));
    // Eighteen frames of fade plus the frame of the hand-over make 19.
    EXPECT_GE(secondUpdates, 19);  // the new scene ran all through the fade
}

TEST(Director, StoppedAnimationRunsNoFrames) {
    Driver driver;
    Director* director = driver.director();
    auto* scene = Scene::create();
    int updates = 0;
    scene->schedule([&](float) { ++updates; }, "tick");
    driver.runScene(scene);
    director->stopAnimation();
    driver.step(10);
    EXPECT_EQ(updates, 1);
    director->startAnimation();
    driver.step();
    // One tick for the one frame after the restart: the ten stopped frames are not made up for.
    EXPECT_EQ(updates, 2);
}

}  // namespace

namespace {

TEST(Application, LanguageAndOpenURLComeFromThePlatformHooks) {
    Driver driver;
    Application* app = Application::getInstance();
    Application::setDeviceLanguage(LanguageType::JAPANESE);
    // Pins the number behind the enumerator, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(app->getCurrentLanguage()), 10);
    EXPECT_EQ(app->getCurrentLanguageCode(), "ja");
    EXPECT_FALSE(app->openURL("https://example.com"));  // no handler: logged, not opened
    std::vector<std::string> opened;
    Application::setOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(app->openURL("https://example.com/store"));
    // The handler holds `opened` by reference and is set on the class, not on a local object, so
    // it has to be taken out before this test returns.
    Application::setOpenURLHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/store"}));
}

}  // namespace
