#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/JavaHost.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"
#include "game/ads/AdsManager.h"
#include "game/battle/GameNode.h"
#include "game/battle/TitleScene.h"
#include "game/services/AudioManager.h"
#include "game/video/videoDialog.h"
#include "game/video/videoManager.h"
#include "game/video/videoMen.h"
#include "tests/game/battle/MainSceneFixture.h"

// The rewarded video on the main scene with the real desktop Java part, whose simulated networks
// load, start, reward and close on their own thread in real time. A JVM starts once per process,
// so each program starts it with its networks' timings; ctest runs every case in a process of its
// own, so each case finds the networks as it set them up.
namespace video_java_test {

inline bool g_javaStarted = false;

class JavaPartEnvironment : public ::testing::Environment {
public:
    explicit JavaPartEnvironment(std::vector<std::string> options) : options_(std::move(options)) {}
    void SetUp() override {
        char pattern[] = "/tmp/idle-video-java-XXXXXX";
        dataDir_ = mkdtemp(pattern) ? pattern : "/tmp";
        engine::FileAccess::setWritablePath(dataDir_);
        g_javaStarted = startJavaHost(options_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

private:
    std::vector<std::string> options_;
    std::string dataDir_;
};

// The main scene past its loading screen with the tutorial over, and the networks set up.
class VideoJavaFixture : public battle_test::MainSceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_javaStarted) << "the JDK is installed by scripts/setup";
        MainSceneFixture::SetUp();
    }

    // The app's start on the store as it is; setUpAds makes the networks' ads, as the start-up does.
    void launch(const std::function<void(AdsManager&)>& setUpAds) {
        setUpAds(*AdsManager::getInstance());
        buildPastLoading();
    }
    // The app closed and opened again later: the store stays, the Java part runs on.
    void relaunch(const std::function<void(AdsManager&)>& setUpAds) {
        driver().relaunch(engine::Clock::now());
        game().initData();
        launch(setUpAds);
    }

    // A frame each time the Java part has handed something to the main thread, so that the game's
    // clock does not run on while the Java part takes its real time; until the condition holds, or
    // ten seconds of real time have passed.
    bool stepOnJavaUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (engine::MainThreadQueue::pendingCount() > 0) {
                step();
            } else {
                std::this_thread::yield();
            }
        }
        return done();
    }
    // Once a network has an ad: the god placed, then taking taps.
    bool waitForTheGod() {
        if (!stepOnJavaUntil([this] { return men().state != 0; })) return false;
        step();
        return men().state == 2;
    }
    // The god tapped, the offer in, the view button pressed and the zoom over: the ad was asked for
    // in the last frame.
    void tapTheGodAndView() {
        driver().tap(onScreen(men().holder.get()));
        ASSERT_TRUE(dialog().shown);
        stepSeconds(0.9);
        driver().tap(onScreen(dialog().viewButton));
        ASSERT_FALSE(dialog().closable);
        // To the frame whose last action asks for the ad, and no further: what the Java part says
        // comes in later frames.
        for (int frame = 0; frame < 3 * 60 && dialog().godSprite->getNumberOfRunningActions() > 0; ++frame)
            step();
        ASSERT_EQ(dialog().godSprite->getNumberOfRunningActions(), 0u);
    }

    // Frames for the seconds: the largest gain of points in one of them.
    int64_t largestGainInAFrame(double seconds) {
        int64_t largest = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
            const int64_t before = game().score;
            step();
            largest = std::max(largest, game().score - before);
        }
        return largest;
    }

    static videoMen& men() { return *TitleScene::getInstance()->gameNode->videoMgr->men; }
    static videoDialog& dialog() { return *TitleScene::getInstance()->gameNode->videoMgr->dialog; }
    static engine::Vec2 onScreen(engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    static bool resultShown() { return dialog().resultLabel->isVisible(); }
};

}  // namespace video_java_test
