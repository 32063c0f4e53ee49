#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/testing/LogCapture.h"
#include "game/ads/AdsConfig.h"
#include "tests/game/video/VideoJavaSupport.h"

using video_java_test::JavaPartEnvironment;

namespace {

// Ads load in 20 ms and, once started, play for an hour: a network that never reports the end.
[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JavaPartEnvironment(
        {"-Dcom.zentravio.gameengine.adLoadMillis=20", "-Dcom.zentravio.gameengine.adShowMillis=3600000"}));

using VideoJavaSilentTest = video_java_test::VideoJavaFixture;

TEST_F(VideoJavaSilentTest, AVideoThatNeverEndsClosesTheDialogWithoutPoints180SecondsAfterItsStart) {
    launch([](AdsManager& ads) {
        ads.initAdmob(configuredAdsId(AdsId::AdmobApp));
        ads.createVideoAdmob(configuredAdsId(AdsId::AdmobVideoUnit));
    });
    ASSERT_TRUE(waitForTheGod()) << "the AdMob video loads";
    tapTheGodAndView();
    // The Java part reports the start at once; the frame that brings it is the only one stepped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::MainThreadQueue::pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GT(engine::MainThreadQueue::pendingCount(), 0u) << "the video started";
    step();

    const int64_t noReward = dialog().reward * 10;
    EXPECT_LT(largestGainInAFrame(179.5), noReward) << "the battle's income only";
    EXPECT_TRUE(dialog().shown) << "the start's 180 s, not the request's 20 s";
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.0f);
    engine::testing::LogCapture log;
    EXPECT_LT(largestGainInAFrame(1), noReward);
    EXPECT_TRUE(log.saw("reward dialog: the video network gave no answer in time"));
    EXPECT_FALSE(dialog().shown);
    EXPECT_FALSE(resultShown());
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 1.0f);
}

}  // namespace
