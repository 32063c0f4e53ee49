/*
 * Plays the reward dialog from the tap on the god to the payment, with the test speaking for the
 * ad networks. Open brings the god and taps him, watch presses the view button and returns the
 * calls that asked for an ad, and report then fires the ad manager's relays. A case that needs a
 * network's answer keeps that order, since the dialog listens only while its ad is due or on. The
 * tables start the game again for each row, so the score begins at zero. The score counts tenths
 * of a point: an offer of 246,800 is paid as 2,468,000.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/text/Label.h"
#include "game/platform/CommonFunction.h"
#include "tests/game/video/VideoTestSupport.h"

using engine::LanguageType;
using engine::Vec2;
using game_test::bridgeCalls;
using game_test::LogCapture;
using Calls = std::vector<std::string>;

namespace {

constexpr int64_t kPower = 1234;
// kPower x 1.0 x 200, in whole points.
constexpr int64_t kReward = 246'800;

// The values index the relay tables in report, so their order must stay the order of the entries
// there.
enum class Event { Started, Reward, Closed, Failed };

// Speaks as the network: the ad kind picks the table and the event the entry, so report(true,
// Event::Closed) calls entry 2, onAdsVideoClosed.
void report(bool video, Event event) {
    using Relay = void (*)();
    static constexpr Relay videos[] = {&AdsManager::onAdsVideoStarted, &AdsManager::onAdsVideoReward,
                                       &AdsManager::onAdsVideoClosed, &AdsManager::onAdsVideoFailed};
    static constexpr Relay interstitials[] = {
        &AdsManager::onAdsInterstitialStarted, &AdsManager::onAdsInterstitialReward,
        &AdsManager::onAdsInterstitialClosed, &AdsManager::onAdsInterstitialFailed};
    (video ? videos : interstitials)[static_cast<int>(event)]();
}

// The god brought by the AdMob video (or, without one, an AdMob interstitial), at the attack power
// kPower and morale 100 unless the test sets others before open.
class RewardDialogTest : public video_test::VideoFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        VideoFixture::start(options);
        game().battlePower = kPower;
        game().morale = 100;
    }

    // The god tapped and the offer slid in.
    void open(const char* loaded = "isAdmobVideoReady") {
        build();
        bringTheGod(loaded);
        ASSERT_TRUE(tapTest({video_test::kGodX, video_test::kGodY}));
        ASSERT_TRUE(dialog().shown);
        stepSeconds(0.9);
    }
    // The view button pressed, the zoom over and the ad asked for: the calls the ask made.
    Calls watch() {
        bridgeCalls();
        driver().tap(onScreen(dialog().viewButton));
        EXPECT_FALSE(dialog().closable);
        // The zoom takes about two seconds and its end asks for the ad. The extra 0.05 s lets that
        // last action run while using up hardly any of the 20 s the network has to start.
        stepSeconds(2.05);
        Calls calls;
        for (const std::string& call : bridgeCalls())
            if (call.rfind("show", 0) == 0) calls.push_back(call);
        return calls;
    }
    static Vec2 onScreen(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }
    static std::string text(engine::Label* label) { return label->getString(); }
    float musicVolume() const {
        return engine::AudioEngine::getVolume(AudioManager::getInstance()->getBgmId());
    }
    static std::string storedMusicVolume() {
        return engine::KeyValueStore::getInstance().getStringForKey("KEY_AUDIO_BGM_VOLUME", "absent");
    }
    // The dialog is gone with no points paid and the music back, and the ad manager has neither a
    // listener nor a video it counts as on screen.
    void expectClosedWithoutPoints() {
        EXPECT_FALSE(dialog().shown);
        EXPECT_FALSE(dialog().rootNode->isVisible());
        EXPECT_FALSE(game().dialogOpen);
        EXPECT_TRUE(dialog().closable);
        EXPECT_EQ(game().score, 0);
        EXPECT_EQ(audio().getBgmVolume(), 1.0f);
        EXPECT_EQ(musicVolume(), 1.0f);
        const CommonFunction& bridge = *CommonFunction::getInstance();
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(bridge.videoCallbacks[slot], nullptr) << slot;
            EXPECT_EQ(bridge.interstitialCallbacks[slot], nullptr) << slot;
        }
        bridgeCalls();
        // A request that reaches the bridge proves that no video is counted as on screen. It also
        // leaves a new video asked for, so this helper belongs at the end of a case.
        ads().showVideoAdmob();
        EXPECT_EQ(bridgeCalls(), Calls{"showAdmobVideo"}) << "the next video can be asked for";
    }
};

TEST_F(RewardDialogTest, TheOfferIsTheAttackPowerTimesTheMoraleFactorTimes200) {
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t power;
        int morale;
        int64_t reward;
        const char* shown;
    };
    // The morale factor moves in steps, not in proportion: 57 and 59 both give 0.5, so 1234 x 0.5
    // x 200 = 123,400, and 150 gives 1.5. The result is held between 0 and the int64 maximum, so a
    // negative power offers nothing and the largest one does not wrap around.
    const Case cases[] = {
        {kPower, 100, kReward, "+246800PTS"},
        {kPower, 57, 123'400, "+123400PTS"},
        {kPower, 59, 123'400, "+123400PTS"},
        {kPower, 150, 370'200, "+370200PTS"},
        // Single precision: 16777217 becomes 16777216.
        {16'777'217, 100, 3'355'443'200, "+3355443200PTS"},
        {kLargest, 150, kLargest, "+9223372036854775807PTS"},
        {-5, 100, 0, "+0PTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " at morale " << c.morale);
        start({});
        game().battlePower = c.power;
        game().morale = c.morale;
        open();
        EXPECT_EQ(dialog().reward, c.reward);
        EXPECT_EQ(text(dialog().rewardLabel), c.shown);
        // At morale 100 a payment worked out anew from this power would be 200 points, so the
        // check below notices a dialog that does not keep its offer.
        game().battlePower = 1;
        watch();
        report(true, Event::Reward);
        report(true, Event::Closed);
        // Ten times the largest offer does not fit in int64, so there the score stops at the
        // maximum.
        EXPECT_EQ(game().score, c.reward == kLargest ? kLargest : c.reward * 10)
            << "paid in tenths, as offered when the dialog opened";
    }
}

TEST_F(RewardDialogTest, AVideoPaysOnItsClosedAfterItsRewardAndTheInterstitialInItsPlaceOnItsClosed) {
    struct Case {
        const char* what;
        bool videoLoaded;
        std::vector<Event> events;
        bool pays;
    };
    // For a video, Closed alone pays nothing: Reward must have come before it. The interstitial
    // rows have no Reward, so there Closed itself pays, with or without a Started before it.
    // Failed pays for neither kind.
    const Case cases[] = {
        {"a video watched to its end", true, {Event::Started, Event::Reward, Event::Closed}, true},
        {"a video closed early", true, {Event::Started, Event::Closed}, false},
        {"a video that fails", true, {Event::Started, Event::Failed}, false},
        {"a video that cannot start", true, {Event::Failed}, false},
        {"the interstitial in a missing video's place", false, {Event::Started, Event::Closed}, true},
        {"the interstitial reporting only its end", false, {Event::Closed}, true},
        {"the interstitial that fails", false, {Event::Started, Event::Failed}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        open(c.videoLoaded ? "isAdmobVideoReady" : "isAdmobInterstitialReady");
        const std::string standIn = std::string("showAdmobInterstitial|") + video_test::kAdmobUnit + "|true";
        EXPECT_EQ(watch(), c.videoLoaded ? Calls{"showAdmobVideo"} : Calls{standIn});
        for (Event event : c.events) {
            // Before each event the close callback is called directly and must do nothing;
            // otherwise the dialog could be gone before the network's answer decides about the
            // points.
            EXPECT_FALSE(dialog().closable) << "while the ad is due or on";
            dialog().cancelCallback(nullptr);
            EXPECT_TRUE(dialog().shown);
            report(c.videoLoaded, event);
        }
        // Both events again, as a network might send them twice: they reach nothing now.
        report(c.videoLoaded, Event::Reward);
        report(c.videoLoaded, Event::Closed);
        if (!c.pays) {
            EXPECT_TRUE(bridgeCalls().empty()) << "the interstitial asked for without force shows nothing";
            expectClosedWithoutPoints();
            continue;
        }
        // 246,800 x 10 = 2,468,000; a second payment from the repeated events would double it.
        EXPECT_EQ(game().score, kReward * 10) << "paid once";
        EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(kReward * 10)) << "and saved at once";
        EXPECT_EQ(text(dialog().resultLabel), "Get Coin x 246,800");
        EXPECT_TRUE(dialog().resultLabel->isVisible());
        EXPECT_TRUE(dialog().panel->isVisible());
        EXPECT_FALSE(dialog().viewButton->isVisible());
        EXPECT_EQ(dialog().godSprite->getScale(), 0.8f);
        EXPECT_EQ(musicVolume(), 1.0f);
        EXPECT_TRUE(dialog().closable);
        EXPECT_TRUE(game().dialogOpen) << "the result stays until the close button";

        // The close button lies 260 to the right of the panel's anchor point and 180 above it. The
        // dialog counts as shown until its way out has ended, which is between 0.65 and 0.75 s
        // later.
        driver().tap(onScreen(dialog().panel) + Vec2(260, 180));
        stepSeconds(0.65);
        EXPECT_TRUE(dialog().shown);
        stepSeconds(0.1);
        EXPECT_FALSE(dialog().shown);
        EXPECT_FALSE(dialog().rootNode->isVisible());
        EXPECT_FALSE(game().dialogOpen);
    }
}

TEST_F(RewardDialogTest, TheLanguagesNetworkPlaysTheVideoWhicheverNetworkHasOne) {
    const std::string admob = std::string("showAdmobInterstitial|") + video_test::kAdmobUnit + "|true";
    const std::string adfurikun =
        std::string("showAdfurikunInterstitial|") + video_test::kAdfurikunApp + "|true";
    struct Case {
        LanguageType language;
        const char* loaded;
        Calls asked;
    };
    // Two choices are told apart: the kind of ad that is loaded decides between video and
    // interstitial, and the language decides the network. A loaded Yomob video brings the god, yet
    // AdMob is asked to play in English and Adfurikun in Japanese.
    const Case cases[] = {
        {LanguageType::ENGLISH, "isYomobVideoReady", {"showAdmobVideo"}},
        {LanguageType::JAPANESE, "isYomobVideoReady", {"showAdfurikunVideo"}},
        {LanguageType::JAPANESE, "isAdmobVideoReady", {"showAdfurikunVideo"}},
        {LanguageType::ENGLISH, "isImobileReady", {admob}},
        {LanguageType::JAPANESE, "isImobileReady", {adfurikun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loaded << (c.language == LanguageType::JAPANESE ? " in Japan" : ""));
        start({.language = c.language});
        open(c.loaded);
        EXPECT_EQ(watch(), c.asked);
    }
}

TEST_F(RewardDialogTest, JapaneseTextsChangeWithTheRewardAndComeBackWithTheNextOffer) {
    struct Case {
        LanguageType language;
        const char* title;
        const char* subtitle;
        const char* result;
        const char* titleAfter;
        const char* subtitleAfter;
    };
    // English keeps its title and subtitle after the reward, while Japanese changes the subtitle.
    // The result groups its digits, 246,800, unlike the offer's +246800PTS.
    const Case cases[] = {
        {LanguageType::ENGLISH, "A VISION IS CAST UPON YOU", "Faithfulness will be rewarded!",
         "Get Coin x 246,800", "A VISION IS CAST UPON YOU", "Faithfulness will be rewarded!"},
        {LanguageType::JAPANESE, "動画チャンス！", "短い動画を再生でGET！", "『PTS』 x246,800 を獲得！",
         "動画チャンス！", "PTSが追加されました！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        start({.language = c.language});
        open();
        EXPECT_EQ(text(dialog().titleLabel), c.title);
        EXPECT_EQ(text(dialog().subtitleLabel), c.subtitle);
        watch();
        report(true, Event::Reward);
        report(true, Event::Closed);
        EXPECT_EQ(text(dialog().resultLabel), c.result);
        EXPECT_EQ(text(dialog().titleLabel), c.titleAfter);
        EXPECT_EQ(text(dialog().subtitleLabel), c.subtitleAfter);

        // One second is longer than the way out, so show below starts from a closed dialog. It has
        // to undo what the reward left behind: the changed subtitle, the visible result and the
        // hidden view button.
        dialog().cancelCallback(nullptr);
        stepSeconds(1);
        dialog().show();
        EXPECT_EQ(text(dialog().titleLabel), c.title) << "the next offer";
        EXPECT_EQ(text(dialog().subtitleLabel), c.subtitle);
        EXPECT_FALSE(dialog().resultLabel->isVisible());
        EXPECT_TRUE(dialog().viewButton->isVisible());
    }
}

TEST_F(RewardDialogTest, TheMusicIsSilentDuringTheAdWithoutStoringIt) {
    open();
    ASSERT_EQ(musicVolume(), 1.0f);
    watch();
    report(true, Event::Started);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(audio().getBgmVolume(), 0.0f);
    // The playing music and the manager's own value are both 0 by now, and only the store is left
    // alone. A 0 written there would make the next start of the app silent.
    EXPECT_EQ(storedMusicVolume(), "absent") << "the player's volume stays on file";

    // The app is killed during the video and started again.
    relaunch();
    EXPECT_EQ(audio().getBgmVolume(), 1.0f);
    EXPECT_EQ(musicVolume(), 1.0f);
}

TEST_F(RewardDialogTest, ANetworkThatFallsSilentClosesTheDialogWithoutPoints) {
    struct Case {
        const char* what;
        bool videoLoaded;
        bool started;
        double silence;
        bool closes;
    };
    // The rows lie 0.1 s to either side of two limits: 20 s from the request to the start, and 180
    // s from the start to the end.
    const Case cases[] = {
        {"a video that does not start in 19.9 s", true, false, 19.9, false},
        {"a video that does not start in 20.1 s", true, false, 20.1, true},
        {"a video that has not ended 179.9 s after its start", true, true, 179.9, false},
        {"a video that has not ended 180.1 s after its start", true, true, 180.1, true},
        {"an interstitial that does not start in 20.1 s", false, false, 20.1, true},
        {"an interstitial that has not ended 180.1 s after its start", false, true, 180.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        open(c.videoLoaded ? "isAdmobVideoReady" : "isAdmobInterstitialReady");
        watch();
        if (c.started) {
            // The start comes late so that the limits can be told apart: after 179.9 s more, 194.9
            // s have passed since the request and the dialog must still wait. A 180 s limit
            // counted from the request would close it 15 s too early.
            stepSeconds(15);
            report(c.videoLoaded, Event::Started);
        }
        LogCapture log;
        stepSeconds(c.silence);
        if (!c.closes) {
            EXPECT_TRUE(dialog().shown);
            EXPECT_FALSE(dialog().closable);
            // This is checked in the row without a Started too, so the music must already be
            // silent before the network reports a start.
            EXPECT_EQ(musicVolume(), 0.0f);
            continue;
        }
        EXPECT_TRUE(log.saw("reward dialog: the") && log.saw("network gave no answer in time"));
        // The network's late word reaches nothing.
        report(c.videoLoaded, Event::Reward);
        report(c.videoLoaded, Event::Closed);
        expectClosedWithoutPoints();
    }
}

TEST_F(RewardDialogTest, TheCloseButtonWorksOnlyOnTheOfferAndTheResult) {
    open();
    driver().tap(onScreen(dialog().panel) + Vec2(260, 180));
    stepSeconds(0.75);
    EXPECT_FALSE(dialog().shown) << "closed from the offer";
    EXPECT_FALSE(game().dialogOpen);

    dialog().show();
    stepSeconds(0.9);
    driver().tap(onScreen(dialog().viewButton));
    // Calling the callback directly shows that the dialog itself refuses to close, whether or not
    // the button could be hit at this moment.
    dialog().cancelCallback(nullptr);
    stepSeconds(1);
    EXPECT_TRUE(dialog().shown) << "not during the zoom";
    // The zoom runs from 0.8 to 2.0 in about two seconds, so after one second it stands at 0.8 +
    // 1.2 / 2 = 1.4. The refused close has not stopped it.
    EXPECT_NEAR(dialog().godSprite->getScale(), 1.4f, 0.05f) << "half way to twice his size";
}

}  // namespace
