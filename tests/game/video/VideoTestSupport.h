#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Scene.h"
#include "engine/storage/FileAccess.h"
#include "game/ads/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/video/VideoGodOwner.h"
#include "game/video/videoDialog.h"
#include "game/video/videoManager.h"
#include "game/video/videoMen.h"
#include "tests/game/JvmGameFixture.h"

namespace video_test {

using game_test::kFrame;

constexpr const char* kCountdownKey = "GOD_CAN_CREATE_TIME_COURT";
constexpr const char* kMusic = "sounds/BGM/Battle BGM loop.mp3";
constexpr const char* kAdmobUnit = "admob-unit-7";
constexpr const char* kAdfurikunApp = "furi-app-3";
// Where the god stands, and his picture's size: his tap box.
constexpr float kGodX = 640 - 200;
constexpr float kGodY = 960 - 220;
constexpr float kGodWidth = 110;
constexpr float kGodHeight = 130;

// What the god asks of the battle, as the test sets it.
struct TestOwner : VideoGodOwner {
    bool checkUsingSpUnit() const override { return heroFights; }
    bool isTutorialFinished() const override { return tutorialFinished; }
    bool heroFights = false;
    bool tutorialFinished = true;
};

// The video god and his dialog on a battle view of their own, in the suite's JVM with the
// bridge's recording double: a scene holding the view's root, a scroll view's stand-in and the
// battle layer inside it, the dialog's root at z 3010, the god's step every frame after the
// actions (as the main scene's update runs it), the configured ids of the two stand-in
// interstitials, and the music playing from a silent file.
class VideoFixture : public game_test::JvmGameFixture {
protected:
    void SetUp() override {
        setenv("IDLEBATTLE_ADMOB_INTERSTITIAL_UNIT", kAdmobUnit, 1);
        setenv("IDLEBATTLE_ADFURIKUN_INTERSTITIAL_APP", kAdfurikunApp, 1);
        JvmGameFixture::SetUp();
    }
    void TearDown() override {
        JvmGameFixture::TearDown();
        unsetenv("IDLEBATTLE_ADMOB_INTERSTITIAL_UNIT");
        unsetenv("IDLEBATTLE_ADFURIKUN_INTERSTITIAL_APP");
    }
    void stop() override {
        video.reset();
        JvmGameFixture::stop();
    }

    void build() {
        auto* scene = engine::Scene::create();
        viewRoot = engine::Node::create();
        scene->addChild(viewRoot, 0);
        auto* scroll = engine::Node::create();
        viewRoot->addChild(scroll, 0);
        auto* layer = engine::Layer::create();
        scroll->addChild(layer, 0);
        video = std::make_unique<videoManager>(owner);
        video->init(layer);
        scene->addChild(video->getVideoDialog(), 3010);
        scene->schedule([this](float dt) { video->videoProcess(dt); }, "video god");
        driver().runScene(scene);
        playMusic();
    }
    // The app closed and opened again at the same clock: the store stays, all else goes.
    void relaunch() {
        video.reset();
        driver().relaunch(engine::Clock::now());
        build();
    }
    void playMusic() {
        const std::string path = driver().tempDir() + "/" + kMusic;
        engine::FileAccess::createDirectory(path.substr(0, path.rfind('/') + 1));
        engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 60, 0), path);
        engine::FileAccess::addSearchPath(driver().tempDir());
        AudioManager::getInstance()->playBgm(kMusic, true);
    }

    // The first frame with the god on screen, after at most the seconds.
    bool stepUntilTheGodComes(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) + 1; ++frame) {
            if (men().state != 0) return true;
            step();
        }
        return men().state != 0;
    }
    // The god's tap test with a touch at the design point.
    bool tapTest(engine::Vec2 at) { return video->onTouchBegan(touchAt(at).get(), nullptr, 0); }
    // The god placed and taking taps, brought by the ad whose readiness test answers true.
    void bringTheGod(const char* loaded = "isAdmobVideoReady") {
        bridge_test::answer(loaded, "true");
        ASSERT_TRUE(stepUntilTheGodComes(1));
        step();
        ASSERT_EQ(men().state, 2);
    }

    videoMen& men() { return *video->men; }
    videoDialog& dialog() { return *video->dialog; }
    static AdsManager& ads() { return *AdsManager::getInstance(); }
    static AudioManager& audio() { return *AudioManager::getInstance(); }

    TestOwner owner;
    std::unique_ptr<videoManager> video;
    engine::Node* viewRoot = nullptr;
};

}  // namespace video_test
