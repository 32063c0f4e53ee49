#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Sprite.h"
#include "game/ads/AdsConfig.h"
#include "tests/game/video/VideoJavaSupport.h"

using engine::LanguageType;
using video_java_test::JavaPartEnvironment;

namespace {

// Ads load in 20 ms and play for 300 ms.
[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JavaPartEnvironment(
        {"-Dcom.zentravio.gameengine.adLoadMillis=20", "-Dcom.zentravio.gameengine.adShowMillis=300"}));

// The AdMob ads, as the start-up makes them outside Japan.
void setUpAdmob(AdsManager& ads) {
    ads.initAdmob(configuredAdsId(AdsId::AdmobApp));
    ads.createInterstitialAdmob(configuredAdsId(AdsId::AdmobInterstitialUnit), false);
    ads.createVideoAdmob(configuredAdsId(AdsId::AdmobVideoUnit));
}

double secondsSince(int64_t micros) {
    return static_cast<double>(engine::Clock::nowMicros() - micros) / 1e6;
}

class VideoJavaTest : public video_java_test::VideoJavaFixture {
protected:
    // Frames while the Java part speaks, until the dialog has paid or closed. The score before the
    // frame in which the payment came, or -1.
    int64_t scoreBeforeTheEnd() {
        int64_t before = -1;
        stepOnJavaUntil([&] {
            if (resultShown() || !dialog().shown) return true;
            // What the Java thread reported waits for the main thread's next frame.
            before = game().score;
            return false;
        });
        return resultShown() ? before : -1;
    }
    void close() {
        driver().tap(onScreen(dialog().panel) + engine::Vec2(dialog().panel->getContentSize().width / 2,
                                                             dialog().panel->getContentSize().height / 2));
        stepSeconds(0.75);
        ASSERT_FALSE(dialog().shown);
    }
};

TEST_F(VideoJavaTest, TheInterstitialInAMissingVideosPlacePaysTheOffer) {
    launch([](AdsManager& ads) {
        ads.initAdmob(configuredAdsId(AdsId::AdmobApp));
        ads.createInterstitialAdmob(configuredAdsId(AdsId::AdmobInterstitialUnit), false);
    });
    // First in the program: run all in one process, the later cases load videos.
    if (AdsManager::getInstance()->isVideoReady())
        GTEST_SKIP() << "an earlier case of this process loaded a video";
    ASSERT_TRUE(waitForTheGod()) << "the AdMob interstitial loads";
    tapTheGodAndView();
    const int64_t before = scoreBeforeTheEnd();
    ASSERT_NE(before, -1);
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(before + dialog().reward * 10));
    EXPECT_EQ(dialog().resultLabel->getString(),
              "Get Coin x " + videoDialog::GetStringByCoin(dialog().reward));
}

TEST_F(VideoJavaTest, AWatchedVideoPaysAndTheGodComesBackTenMinutesLaterAcrossARestart) {
    launch(&setUpAdmob);
    ASSERT_TRUE(waitForTheGod()) << "the AdMob video loads";
    EXPECT_EQ(stored("GOD_CAN_CREATE_TIME_COURT"), "600");

    const int64_t tapped = engine::Clock::nowMicros();
    tapTheGodAndView();
    const int64_t reward = dialog().reward;
    ASSERT_GT(reward, 0);
    const int64_t before = scoreBeforeTheEnd();
    ASSERT_NE(before, -1) << "the video's reward and end reached the dialog";
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(before + reward * 10)) << "paid and saved at once";
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 1.0f);
    close();
    EXPECT_FALSE(game().dialogOpen);

    stepSeconds(300);
    EXPECT_EQ(men().state, 0);
    relaunch(&setUpAdmob);
    while (men().state == 0 && secondsSince(tapped) < 700)
        step();
    // The restart loses at most the last 5 s of the countdown, which then runs again.
    EXPECT_GE(secondsSince(tapped), 600);
    EXPECT_LE(secondsSince(tapped), 605.2);
}

// The Yomob video makes a video ready, but a Japanese device asks Adfurikun for it.
TEST_F(VideoJavaTest, AVideoTheLanguagesNetworkCannotPlayClosesTheDialogWithoutPoints) {
    start({.language = LanguageType::JAPANESE});
    launch([](AdsManager& ads) {
        ads.initYomob(configuredAdsId(AdsId::YomobAppKey));
        ads.createVideoYomob(configuredAdsId(AdsId::YomobVideoKey));
    });
    ASSERT_TRUE(waitForTheGod()) << "the Yomob video loads";
    tapTheGodAndView();
    const int64_t offered = dialog().reward;
    const int64_t before = game().score;
    ASSERT_TRUE(stepOnJavaUntil([] { return !dialog().shown; })) << "the failure reached the dialog";
    EXPECT_FALSE(resultShown());
    EXPECT_LT(game().score - before, offered * 10) << "no more than the battle's own income";
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 1.0f);
}

}  // namespace
