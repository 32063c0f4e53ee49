/*
 * Runs the AdsManager singleton against a Java double that records what reaches it, and compares
 * those calls, written as name|argument|argument, with expected lists. bridgeCalls() hands over
 * what was recorded since it was last asked, so a test drops earlier traffic by calling it and
 * ignoring the result. Events travel the other way: fired natives pass through the callback slots
 * of CommonFunction to the manager's relays, and reach the registered listeners once the driver
 * steps. The manager keeps one video-on-screen state across networks, so tests that show videos
 * call start() for a fresh state before each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/platform/CommonFunction.h"
#include "tests/game/JvmDriverFixture.h"

using bridge_test::answer;
using engine::LanguageType;
using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

// Both listener kinds in one, noting every event.
class Listener : public AdsInterstitialListener, public AdsVideoListener {
public:
    // The texts differ per event, so comparing the whole vector checks the order and number of
    // events as well as their kind.
    void onAdsInterstitialReady() override { events.push_back("interstitial ready"); }
    void onAdsInterstitialStarted() override { events.push_back("interstitial started"); }
    void onAdsInterstitialReward() override { events.push_back("interstitial reward"); }
    void onAdsInterstitialClosed() override { events.push_back("interstitial closed"); }
    void onAdsInterstitialFailed() override { events.push_back("interstitial failed"); }
    void onAdsVideoReady() override { events.push_back("video ready"); }
    void onAdsVideoStarted() override { events.push_back("video started"); }
    void onAdsVideoReward() override { events.push_back("video reward"); }
    void onAdsVideoClosed() override { events.push_back("video closed"); }
    void onAdsVideoFailed() override { events.push_back("video failed"); }

    // The overrides only append, so a test that fires the natives twice has to clear this in
    // between.
    std::vector<std::string> events;
};

// A non-null target for the callback slots: a slot found null afterwards must have been emptied,
// not merely left unset.
void noop() {}

// Adds two ad identifiers to the environment for a test's duration and empties the callback slots
// afterwards. The base set-up runs first and the base teardown last, so the bridge is used only in
// between.
class AdsManagerTest : public game_test::JvmDriverFixture {
protected:
    void SetUp() override {
        JvmDriverFixture::SetUp();
        // showInterstitial() is passed no unit, so its expected calls take theirs from here:
        // admob-unit-7 outside Japan, spot-3 in Japan. The final 1 lets setenv replace a value
        // that is already set.
        setenv("IDLEBATTLE_ADMOB_INTERSTITIAL_UNIT", "admob-unit-7", 1);
        setenv("IDLEBATTLE_NEND_FULL_BOARD_SPOT", "spot-3", 1);
    }
    void TearDown() override {
        // Empties both sets of five slots, so no relay or test function registered by a test is
        // left in the bridge when the base teardown begins.
        bridge().setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        bridge().setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        unsetenv("IDLEBATTLE_ADMOB_INTERSTITIAL_UNIT");
        unsetenv("IDLEBATTLE_NEND_FULL_BOARD_SPOT");
        JvmDriverFixture::TearDown();
    }

    static CommonFunction& bridge() { return *CommonFunction::getInstance(); }
    // Looked up anew on each use: after destroyInstance() the next call creates another instance,
    // and a reference kept across that would dangle.
    static AdsManager& ads() { return *AdsManager::getInstance(); }
};

// Runs 14 operations under the four combinations of force flag and video state, 56 rounds in all,
// and predicts from the operation's rule whether its one call is sent.
TEST_F(AdsManagerTest, ShowsReachTheBridgeOnlyWhenForcedOrWhileNoVideoIsOnScreen) {
    // ForceOnly: sends only with force; Guarded: sends only while no video is on screen; Always,
    // Never: whatever the flag and the video.
    enum class Rule { ForceOnly, Guarded, Always, Never };
    struct Case {
        const char* what;
        LanguageType language;
        // One signature serves every operation; those without a force parameter ignore the flag,
        // which shows that it cannot affect them.
        std::function<void(AdsManager&, bool force)> show;
        Rule rule;
        // Forced shows end in true here, because a ForceOnly operation sends nothing when the flag
        // is false. The text is not used for Never.
        std::string call;
    };
    const auto E = LanguageType::ENGLISH;
    const auto J = LanguageType::JAPANESE;
    const Case cases[] = {
        {"AdMob interstitial", E, [](AdsManager& a, bool f) { a.showInterstitialAdmob("unit", f); },
         Rule::ForceOnly, "showAdmobInterstitial|unit|true"},
        {"nend interstitial video", E, [](AdsManager& a, bool f) { a.showInterstitialVideoNend("nv", f); },
         Rule::ForceOnly, "showNendInterstitialVideo|nv|true"},
        {"nend full board", E, [](AdsManager& a, bool f) { a.showFullBoardNend("spot", f); }, Rule::ForceOnly,
         "showNendFullBoard|spot|true"},
        {"i-mobile", E, [](AdsManager& a, bool f) { a.showInterstitialImobile("im", f); }, Rule::ForceOnly,
         "showImobile|im|true"},
        {"Adfurikun interstitial", E, [](AdsManager& a, bool f) { a.showInterstitialAdfurikun("furi", f); },
         Rule::ForceOnly, "showAdfurikunInterstitial|furi|true"},
        {"the interstitial elsewhere", E, [](AdsManager& a, bool f) { a.showInterstitial(true, f); },
         Rule::ForceOnly, "showAdmobInterstitial|admob-unit-7|true"},
        {"the interstitial in Japan", J, [](AdsManager& a, bool f) { a.showInterstitial(false, f); },
         Rule::ForceOnly, "showNendFullBoard|spot-3|true"},
        {"AdMob video", E, [](AdsManager& a, bool) { a.showVideoAdmob(); }, Rule::Guarded, "showAdmobVideo"},
        {"Adfurikun video", E, [](AdsManager& a, bool) { a.showVideoAdfurikun(); }, Rule::Guarded,
         "showAdfurikunVideo"},
        {"the video elsewhere", E, [](AdsManager& a, bool) { a.showVideo(); }, Rule::Guarded,
         "showAdmobVideo"},
        {"the video in Japan", J, [](AdsManager& a, bool) { a.showVideo(); }, Rule::Guarded,
         "showAdfurikunVideo"},
        {"Yomob video", E, [](AdsManager& a, bool) { a.showVideoYomob(); }, Rule::Always, "showYomobVideo"},
        {"nend interstitial", E, [](AdsManager& a, bool) { a.showInterstitialNend(); }, Rule::Never, ""},
        {"other-app dialog", E, [](AdsManager& a, bool) { a.showOtherAID(); }, Rule::Never, ""},
    };
    for (const Case& c : cases) {
        for (bool force : {false, true}) {
            for (bool videoShowing : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (force ? ", forced" : "") +
                             (videoShowing ? ", a video on screen" : ""));
                // Needed in each round, not just for the language: a video shown in the round
                // before would otherwise still count as on screen and block the Guarded shows.
                start({.language = c.language});
                // Asking for a video is enough to mark one as on screen; no started event has to
                // come back first.
                if (videoShowing) ads().showVideoAdmob();
                // Throws away what the preparation recorded, including the showAdmobVideo of the
                // line above, so that the comparison below sees the tested show alone.
                bridgeCalls();
                c.show(ads(), force);
                // With force and a video on screen, the AdMob interstitial is still sent, since
                // ForceOnly ignores the video, while the AdMob video is not, since Guarded ignores
                // the force flag. The three conditions exclude each other, and Never matches none.
                bool sends = c.rule == Rule::Always || (c.rule == Rule::ForceOnly && force) ||
                             (c.rule == Rule::Guarded && !videoShowing);
                EXPECT_EQ(bridgeCalls(), sends ? Calls{c.call} : Calls{});
            }
        }
    }
}

// Follows the video guard through its life: the first request takes it, further requests are
// dropped whatever their network, and a closed or failed event gives it back.
TEST_F(AdsManagerTest, AVideoAskedForTwiceIsShownOnceUntilItClosesOrFails) {
    struct Case {
        const char* what;
        // The relays are static functions without arguments, so a plain function pointer can hold
        // them and the test can call them directly, with no listener registered and no driver
        // step.
        void (*relay)();
        bool nextGoesThrough;
    };
    const Case cases[] = {
        {"closed", &AdsManager::onAdsVideoClosed, true},
        {"failed", &AdsManager::onAdsVideoFailed, true},
        {"ready", &AdsManager::onAdsVideoReady, false},
        {"started", &AdsManager::onAdsVideoStarted, false},
        {"reward", &AdsManager::onAdsVideoReward, false},
        {"an interstitial closed", &AdsManager::onAdsInterstitialClosed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        // Three requests to two networks leave one call. The second goes to the other network, so
        // a guard kept per network would let it through and fail the check.
        ads().showVideoAdmob();
        ads().showVideoAdfurikun();
        ads().showVideoAdmob();
        EXPECT_EQ(bridgeCalls(), Calls{"showAdmobVideo"});
        c.relay();
        // The follow-up goes to a different network than the video on screen. After a closed event
        // it is sent as showAdfurikunVideo; after a reward it is dropped, because the video is
        // still up. An interstitial's closing must not release the guard either.
        ads().showVideoAdfurikun();
        EXPECT_EQ(bridgeCalls(), c.nextGoesThrough ? Calls{"showAdfurikunVideo"} : Calls{});
    }
}

// Checks the order of the queries and that later networks are left unasked after a yes. Three of
// the four cases give the same result, so the recorded calls are what tells them apart.
TEST_F(AdsManagerTest, ReadinessAsksAdfurikunThenAdmobThenYomobAndStopsAtTheFirstYes) {
    struct Case {
        // The answers are text because that is what the double is given; "true" and "false" come
        // back through the bridge as booleans.
        const char* adfurikun;
        const char* admob;
        const char* yomob;
        bool ready;
        Calls calls;
    };
    const Calls all = {"isAdfurikunVideoReady", "isAdmobVideoReady", "isYomobVideoReady"};
    const Case cases[] = {
        {"true", "true", "true", true, {"isAdfurikunVideoReady"}},
        {"false", "true", "true", true, {"isAdfurikunVideoReady", "isAdmobVideoReady"}},
        {"false", "false", "true", true, all},
        {"false", "false", "false", false, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adfurikun) + c.admob + c.yomob);
        // All three answers are set again in each round, since there is no start() between them.
        // In the first case all three say yes, yet one query may be recorded.
        answer("isAdfurikunVideoReady", c.adfurikun);
        answer("isAdmobVideoReady", c.admob);
        answer("isYomobVideoReady", c.yomob);
        EXPECT_EQ(ads().isVideoReady(), c.ready);
        // Reading the calls also empties the record for the next case. For false, true, true it
        // must hold the Adfurikun and AdMob queries and nothing for Yomob.
        EXPECT_EQ(bridgeCalls(), c.calls);
    }
}

// A table of the remaining operations with the exact calls they may cause. An empty list is a
// check too: the operation must leave the bridge untouched. One operation can cause several calls,
// as initVideoAdfurikun does by starting the network before creating the video.
TEST_F(AdsManagerTest, EveryOtherOperationForwardsItsArgumentsOrDoesNothing) {
    struct Case {
        std::function<void(AdsManager&)> operation;
        Calls calls;
    };
    const Case cases[] = {
        {[](AdsManager& a) { a.initAdmob("app"); }, {"initAdmob|app"}},
        {[](AdsManager& a) { a.createInterstitialAdmob("unit", true); },
         {"createAdmobInterstitial|unit|true"}},
        {[](AdsManager& a) { a.createVideoAdmob("video"); }, {"createAdmobVideo|video"}},
        {[](AdsManager& a) { a.initNend(); }, {"initNend"}},
        {[](AdsManager& a) { a.createFullBoardNend("key", "spot", false); },
         {"createNendFullBoard|key|spot|false"}},
        {[](AdsManager& a) { a.createInterstitialVideoNend("a", "b", "c", "d", true); },
         {"createNendInterstitialVideo|a|b|c|d|true"}},
        {[](AdsManager& a) { a.initImobile("p", "m"); }, {"initImobile|p|m"}},
        {[](AdsManager& a) { a.createInterstitialImobile("im", false); }, {"createImobile|im|false"}},
        {[](AdsManager& a) { a.initAdfurikun(); }, {"initAdfurikun"}},
        {[](AdsManager& a) { a.createInterstitialAdfurikun("furi", false); },
         {"createAdfurikunInterstitial|furi|false"}},
        {[](AdsManager& a) { a.createVideoAdfurikun("fv"); }, {"createAdfurikunVideo|fv"}},
        {[](AdsManager& a) { a.initVideoAdfurikun("fv"); }, {"initAdfurikun", "createAdfurikunVideo|fv"}},
        {[](AdsManager& a) {
             // Eight different values, so that two swapped arguments would show. Halves are exact
             // in binary, which keeps their text short: 0.5f arrives as 0.5, without rounding
             // digits.
             a.createVideoAdfurikunNative("n", 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f);
         },
         {"createAdfurikunNativeVideo|n|0.5|1.5|2.5|3.5|4.5|5.5|6.5|7.5"}},
        {[](AdsManager& a) { a.showVideoAdfurikunNative(); }, {"showAdfurikunNativeVideo"}},
        {[](AdsManager& a) { a.hideVideoAdfurikunNative(); }, {"hideAdfurikunNativeVideo"}},
        {[](AdsManager& a) { a.initYomob("yk"); }, {"initYomob|yk"}},
        {[](AdsManager& a) { a.createVideoYomob("Yv-19-letters-key.."); },
         {"createYomobVideo|Yv-19-letters-key.."}},
        {[](AdsManager& a) {
             // The answer must be in place before the query. The other readiness cases set none
             // and expect false, so this one shows that a yes comes through as well.
             answer("isAdmobInterstitialReady", "true");
             EXPECT_TRUE(a.isInterstitialAdmobReady("u"));
         },
         {"isAdmobInterstitialReady|u"}},
        {[](AdsManager& a) { EXPECT_FALSE(a.isInterstitialVideoNendReady("nv")); },
         {"isNendInterstitialVideoReady|nv"}},
        {[](AdsManager& a) { EXPECT_FALSE(a.isFullBoardNendReady("s")); }, {"isNendFullBoardReady|s"}},
        {[](AdsManager& a) { EXPECT_FALSE(a.isInterstitialImobileReady("im")); }, {"isImobileReady|im"}},
        {[](AdsManager& a) { EXPECT_FALSE(a.isInterstitialAdfurikunReady("f")); },
         {"isAdfurikunInterstitialReady|f"}},
        {[](AdsManager& a) { a.createInterstitialNend("key", "spot"); }, {}},
        {[](AdsManager& a) { a.initOtherAID("com.example.other"); }, {}},
        {[](AdsManager& a) {
             // Pausing, resuming and a frame update at a sixtieth of a second send nothing to the
             // Java part; the null argument must be accepted.
             a.mayPause();
             a.pause();
             a.resume();
             a.update(1.0f / 60, nullptr);
         },
         {}},
        {[](AdsManager& a) {
             a.hideBanner(true);
             a.hideBanner(0);
             a.hideWebViewAds(true);
             a.hideWebViewIcon();
             a.showWebViewAds(nullptr, true);
             a.getHomeAdImg("u");
             a.setInterstitialRatio("u");
         },
         {}},
        {[](AdsManager& a) {
             a.createBannerAdmob(0, "b", 0, 0, 0, 0, 0, 0, 0, 0, false);
             a.createBannerAdstir(1, 0, 0, 0, 0, 0, 0, 0, 0, "bottom");
             a.initBannerAdstir("media");
             a.createWebViewAds(0, "u", {320, 50}, {0, 0});
         },
         {}},
    };
    for (const Case& c : cases) {
        // Labels the round with its first expected call. The empty() check is needed because
        // front() on an empty vector is undefined.
        SCOPED_TRACE(c.calls.empty() ? "" : c.calls.front());
        c.operation(ads());
        EXPECT_EQ(bridgeCalls(), c.calls);
    }
    // By now pause() and resume() have both run on this instance, and neither pause flag may be
    // left set.
    EXPECT_FALSE(ads().isPaused());
    EXPECT_FALSE(ads().isInterstitialPaused());
    EXPECT_TRUE(ads().isInterstitialReady());
}

// The manager is created on first use, so everything it is to clear or load has to be put in place
// before the first ads() below.
TEST_F(AdsManagerTest, CreationSilencesTheNativesAndLoadsTheCrossPromotionCount) {
    // An empty lambda without captures converts to the function pointer the bridge stores; it
    // fills the slot so that its clearing can be seen.
    bridge().setAdsAdmobNativeCallback([](const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {});
    bridge().setAdsInterstitialCallback(&noop, &noop, &noop, &noop, &noop);
    bridge().setAdsVideoCallback(&noop, &noop, &noop, &noop, &noop);
    DataManager::getInstance()->saveData("KEY_ADS_CROSSPROMOTION_LC", 2);

    // This first use creates the manager, which empties the slots filled above and reads the
    // stored count of 2.
    EXPECT_EQ(ads().getCrossPromotionCount(), 2);
    EXPECT_EQ(bridge().admobNativeCallback, nullptr);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(bridge().interstitialCallbacks[slot], nullptr) << slot;
        EXPECT_EQ(bridge().videoCallbacks[slot], nullptr) << slot;
    }
    EXPECT_FALSE(ads().getHasDialogAds());
    ads().setHasDialogAds(true);
    EXPECT_TRUE(ads().getHasDialogAds());

    // Forces the next ads() to create the manager again and so to read the count again. Text that
    // is no number must come out as -1, which differs from a stored 0.
    AdsManager::destroyInstance();
    DataManager::getInstance()->saveData("KEY_ADS_CROSSPROMOTION_LC", "corrupt");
    EXPECT_EQ(ads().getCrossPromotionCount(), -1);
}

// Fires the natives twice, with and without listeners, and checks that delivery waits for the
// driver's step in both directions of the hand-over.
TEST_F(AdsManagerTest, TheJavaPartsEventsReachTheListenersInOrderOnTheMainThread) {
    // The double fires the common callback first; its native belongs to the game's start-up.
    bridge().setCommonCallback(nullptr);
    Listener listener;
    ads().setAdsInterstitialListener(&listener);
    ads().setAdsVideoListener(&listener);
    // Registering can itself produce an event, namely video ready for a video already loaded, so
    // the record is emptied before the natives are fired.
    listener.events.clear();

    // An empty return means the natives ran without an error; otherwise the event checks below
    // would have no meaning.
    ASSERT_EQ(bridge_test::fireNatives("Other", ""), "");
    EXPECT_TRUE(listener.events.empty());
    // The natives merely queue their events. One step must deliver all ten, in the order fired.
    driver().step();
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"interstitial ready", "interstitial started", "interstitial reward",
                                        "interstitial closed", "interstitial failed", "video ready",
                                        "video started", "video reward", "video closed", "video failed"}));

    // Without listeners the natives reach nothing.
    ads().setAdsInterstitialListener(nullptr);
    // Passing null empties the five slots of that kind. It also ends the manager's use of the
    // listener, which is local to this test.
    ads().setAdsVideoListener(nullptr);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(bridge().interstitialCallbacks[slot], nullptr) << slot;
        EXPECT_EQ(bridge().videoCallbacks[slot], nullptr) << slot;
    }
    listener.events.clear();
    ASSERT_EQ(bridge_test::fireNatives("Other", ""), "");
    driver().step();
    EXPECT_TRUE(listener.events.empty());
}

// The video ready event is given during registration itself: no native is fired and the driver is
// not stepped, so a listener that registers late still learns of a loaded video.
TEST_F(AdsManagerTest, AVideoListenerHearsOfAVideoAlreadyLoadedBeforeItsRegistrationReturns) {
    struct Case {
        const char* what;
        const char* loaded;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"the Yomob video is loaded", "isYomobVideoReady", {"video ready"}},
        {"the AdMob video is loaded", "isAdmobVideoReady", {"video ready"}},
        {"nothing is loaded", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        // A case that names no query sets no answer, which leaves the networks not ready.
        if (*c.loaded) answer(c.loaded, "true");
        Listener listener;
        ads().setAdsVideoListener(&listener);
        EXPECT_EQ(listener.events, c.events);
        // The listener dies at the end of the round, so the manager must let go of its pointer
        // first.
        ads().setAdsVideoListener(nullptr);
    }
}

}  // namespace
