#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/net/HttpClient.h"
#include "game/ads/AdsManager.h"
#include "game/platform/CommonFunction.h"
#include "game/platform/GameServices.h"
#include "game/platform/ReviewPrompt.h"
#include "game/platform/SocialLogin.h"
#include "game/services/TRELM.h"
#include "game/services/Trillion.h"
#include "tests/game/JvmGameFixture.h"

using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

// Game::init against the recording Java double and the SDK clients' stand-ins.
class GameStartupTest : public game_test::JvmGameFixture {
protected:
    void SetUp() override {
        // The registration goes nowhere: nothing listens on the port.
        setenv("IDLEBATTLE_REGISTRATION_HOST", "http://127.0.0.1:9", 1);
        // Set before the base set-up runs, so the value is there for whatever that creates; init()
        // must pass it on as initAdmob|admob-app.
        setenv("IDLEBATTLE_ADMOB_APP_ID", "admob-app", 1);
        JvmGameFixture::SetUp();
    }
    void TearDown() override {
        JvmGameFixture::TearDown();
        unsetenv("IDLEBATTLE_REGISTRATION_HOST");
        unsetenv("IDLEBATTLE_ADMOB_APP_ID");
    }

    // The bridge's calls of a start-up, without the ones every bridged call makes to find the Java
    // part and the device queries answered along the way.
    static Calls startUpCalls() {
        Calls calls;
        for (const std::string& call : bridgeCalls()) {
            // rfind with position 0 tests for a prefix. isChinaRelease is dropped, while
            // initAdmob|admob-app stays because it begins with "in", not "is".
            if (call.rfind("getInstance", 0) == 0 || call.rfind("is", 0) == 0 || call.rfind("get", 0) == 0)
                continue;
            calls.push_back(call);
        }
        return calls;
    }
};

TEST_F(GameStartupTest, TheServicesStartInTheirOrderOnceAndThePersistedValuesLoadLast) {
    // A stored score makes the loading visible: game().score can be 777 only if init() also read
    // the data.
    data().saveData("DATA_SAVE_SCORE", "777");
    game().init();
    const Calls bridge = startUpCalls();
    // An assertion, because the indexes 0 to 5 below would read past the end of a shorter list.
    ASSERT_GE(bridge.size(), 6u) << testing::PrintToString(bridge);
    EXPECT_EQ(bridge[0], "initLoadingIndicator");
    EXPECT_EQ(bridge[1], "initGameShare");
    EXPECT_EQ(bridge[2], "setGameShareInfo|Title|Desc|https://zentravio.example/|share.png");
    EXPECT_EQ(bridge[3], "initAdmob|admob-app");
    // Compared by prefix, since the unit that follows the bar is not fixed by this test.
    EXPECT_EQ(bridge[4].rfind("createAdmobInterstitial|", 0), 0u);
    EXPECT_EQ(bridge[5].rfind("createAdmobVideo|", 0), 0u);
    EXPECT_EQ(static_cast<RecordingSocialLogin*>(SocialLogin::getInstance())->takeCalls(), Calls{"init"});
    EXPECT_EQ(static_cast<RecordingReviewPrompt*>(ReviewPrompt::getInstance())->takeCalls(), Calls{"init"});
    EXPECT_EQ(static_cast<RecordingGameServices*>(GameServices::getInstance())->takeCalls(), Calls{"init"});
    ASSERT_NE(game().trillion, nullptr);
    EXPECT_EQ(game().score, 777) << "initData ran";
    EXPECT_NE(CommonFunction::getInstance()->commonCallback, nullptr);

    game().init();
    EXPECT_TRUE(startUpCalls().empty()) << "a second start-up returns at once";
}

TEST_F(GameStartupTest, AJapaneseDeviceSetsUpItsOwnNetworksAndAChinaReleaseOnlyYomob) {
    start({.language = engine::LanguageType::JAPANESE});
    game().init();
    Calls japanese = startUpCalls();
    // Skips the loading indicator and the two sharing calls, which come first for any language, to
    // leave the networks alone.
    Calls networks(japanese.begin() + 3, japanese.end());
    ASSERT_EQ(networks.size(), 6u) << testing::PrintToString(japanese);
    EXPECT_EQ(networks[0], "initNend");
    EXPECT_EQ(networks[1].rfind("createNendFullBoard|", 0), 0u);
    EXPECT_EQ(networks[2], "initAdmob|admob-app");
    EXPECT_EQ(networks[3], "initAdfurikun");
    EXPECT_EQ(networks[4].rfind("createAdfurikunInterstitial|", 0), 0u);
    EXPECT_EQ(networks[5].rfind("createAdfurikunVideo|", 0), 0u);

    // Starts afresh; on the same game a second init() would return at once and record nothing.
    start({});
    bridge_test::answer("isChinaRelease", "true");
    game().init();
    Calls china = startUpCalls();
    // Five calls are the three common ones plus two for Yomob, so the count itself rules out any
    // other network.
    ASSERT_EQ(china.size(), 5u) << testing::PrintToString(china);
    EXPECT_EQ(china[3].rfind("initYomob|", 0), 0u);
    EXPECT_EQ(china[4].rfind("createYomobVideo|", 0), 0u);
}

TEST_F(GameStartupTest, TheRegistrationsReplyAskingForTheDialogAdsSwitchesThemOn) {
    game().init();
    ASSERT_FALSE(AdsManager::getInstance()->getHasDialogAds());
    // The reply as the HTTP client would hand it over; the start-up's own request goes nowhere.
    auto* reply = new engine::HttpResponse(200, R"({"DIALOGAD": 1})");
    TRELM::getInstance()->onHttpRequestCompleted(nullptr, reply);
    // Gives up the reference held since new, after the handler has finished with the reply.
    reply->release();
    EXPECT_TRUE(AdsManager::getInstance()->getHasDialogAds());
}

TEST_F(GameStartupTest, TheTimeAwayIsCreditedAnHourAtATimeAndSaved) {
    // The shipped table credits 2 h in full and a quarter after: 4 h away grant 9000 s, credited
    // as 3600, 3600 and 1800 at one point a second.
    data().saveData("TRILLION_KEY_LOCAL_TIME", std::to_string(engine::Clock::now() - 4 * 3600));
    game().init();
    // Two hours in full are 7200 s, and a quarter of the other two adds 1800, which makes 9000.
    EXPECT_EQ(game().trillion->score, 9000);
    EXPECT_EQ(stored("TRILLION_KEY_SCORE"), "9000");
    EXPECT_EQ(stored("TRILLION_KEY_LOCAL_TIME"), std::to_string(engine::Clock::now())) << "saved once done";

    // The time of leaving was just saved as now, so this second call finds zero seconds to credit
    // and must leave the score alone.
    game().calcTrillionAfterSleep();
    EXPECT_EQ(game().trillion->score, 9000) << "no time away, no credit, still saved";
    EXPECT_EQ(stored("TRILLION_KEY_LOCAL_TIME"), std::to_string(engine::Clock::now()));
}

}  // namespace
