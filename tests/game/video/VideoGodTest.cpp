/*
 * Follows the video god through his states: 0 while he is away, 1 in the frame that places him, 2
 * once he takes taps. He comes when his countdown is over, the tutorial is finished, no hero
 * fights and a network has an ad, and his coming starts and stores a new countdown of 600 s. The
 * tests play his surroundings through the owner's flags and the bridge's answers. What the first
 * frame should find must be set before build, because build already runs that frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "tests/game/video/VideoTestSupport.h"

using bridge_test::answer;
using engine::Vec2;
using game_test::bridgeCalls;
using game_test::LogCapture;
using Calls = std::vector<std::string>;

namespace {

class VideoGodTest : public video_test::VideoFixture {
protected:
    // The stored countdown as a number (the store keeps it as text).
    static float storedCountdown() { return data().loadData(video_test::kCountdownKey, -1.0f); }
};

TEST_F(VideoGodTest, ComesOnceTheTutorialIsOverNoHeroFightsAndSomeNetworkHasAnAd) {
    const std::string unit = std::string("isAdmobInterstitialReady|") + video_test::kAdmobUnit;
    // The order of the questions is checked too, and the first yes ends them: a ready i-mobile
    // interstitial leaves one question on record, a ready Yomob video four, and no ad anywhere all
    // five.
    const Calls all = {"isImobileReady|", "isAdfurikunVideoReady", "isAdmobVideoReady", "isYomobVideoReady",
                       unit};
    struct Case {
        const char* what;
        bool tutorialFinished;
        bool heroFights;
        const char* ready;
        bool comes;
        Calls asked;
    };
    // The last two rows have an ad ready but expect no question: the tutorial and the hero are
    // looked at first, which spares the calls over the bridge.
    const Case cases[] = {
        {"an i-mobile interstitial", true, false, "isImobileReady", true, {"isImobileReady|"}},
        {"the Yomob video",
         true,
         false,
         "isYomobVideoReady",
         true,
         {"isImobileReady|", "isAdfurikunVideoReady", "isAdmobVideoReady", "isYomobVideoReady"}},
        {"the AdMob interstitial", true, false, "isAdmobInterstitialReady", true, all},
        {"no ad anywhere", true, false, "", false, all},
        {"the tutorial still on", false, false, "isImobileReady", false, {}},
        {"the hero fighting", true, true, "isImobileReady", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        owner.tutorialFinished = c.tutorialFinished;
        owner.heroFights = c.heroFights;
        if (*c.ready) answer(c.ready, "true");
        build();
        EXPECT_EQ(bridgeCalls(), c.asked) << "in the first frame";
        EXPECT_EQ(men().state, c.comes ? 1 : 0);
        if (!c.comes) {
            EXPECT_EQ(storedCountdown(), -1.0f) << "nothing stored while the god waits";
            continue;
        }
        EXPECT_EQ(storedCountdown(), 600.0f);
        EXPECT_EQ(men().holder->getParent(), viewRoot) << "outside the scrolling battlefield";
        EXPECT_EQ(men().holder->getLocalZOrder(), 13500);
        EXPECT_EQ(men().holder->getPosition(), Vec2(video_test::kGodX, video_test::kGodY));
        EXPECT_EQ(men().godSprite->getParent(), men().holder.get());
        EXPECT_EQ(men().godSprite->getLocalZOrder(), 3000);
        EXPECT_EQ(men().getContentSize(), engine::Size(video_test::kGodWidth, video_test::kGodHeight));
        step();
        EXPECT_EQ(men().state, 2) << "taps are taken from the holder's next action step";
        EXPECT_TRUE(bridgeCalls().empty()) << "no readiness is asked while the god is up";
        stepSeconds(0.5);
        EXPECT_NEAR(men().godSprite->getPositionX(), -10, 2) << "half way into the sway to the left";
    }
}

TEST_F(VideoGodTest, TheCountdownIsStoredEveryFiveSecondsAndOutlivesTheApp) {
    data().saveData(video_test::kCountdownKey, 30.0f);
    answer("isImobileReady", "true");
    build();
    float lowest = 30;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        step();
        const float stored = storedCountdown();
        // The stored value may be up to about 5 s above the running one but not below it. An app
        // killed between two saves can therefore make the player wait a little longer, but not
        // bring the god early.
        EXPECT_TRUE(stored > men().countdown - 0.001f && stored - men().countdown <= 5.1f)
            << "frame " << frame << ": " << stored << " stored, " << men().countdown << " left";
        lowest = std::min(lowest, stored);
    }
    EXPECT_EQ(men().state, 0);
    // Twelve seconds off 30 leave 18, and the last save is at most about 5 s older, so it lies
    // between 18 and 23.1.
    EXPECT_NEAR(lowest, 18.0f, 5.1f);

    // The app is closed and opened again: what was stored is what is left.
    relaunch();
    answer("isImobileReady", "true");
    EXPECT_NEAR(men().countdown, lowest, 0.02f);
    // The two waits close in on the moment: he must not come by lowest - 0.1 s, but must by lowest
    // + 0.1 s.
    ASSERT_FALSE(stepUntilTheGodComes(lowest - 0.1)) << "not before the stored time";
    EXPECT_TRUE(stepUntilTheGodComes(0.2));
}

TEST_F(VideoGodTest, TheHeroKeepsTheGodAwayAndTakesHimFromTheScreen) {
    owner.heroFights = true;
    answer("isImobileReady", "true");
    build();
    ASSERT_FALSE(stepUntilTheGodComes(10)) << "the countdown is over, but the hero fights";
    owner.heroFights = false;
    step();
    EXPECT_EQ(men().state, 1) << "in the first frame after the hero's fight";

    // This frame takes him from state 1 to 2, so the hero removes a god who already takes taps.
    step();
    owner.heroFights = true;
    step();
    EXPECT_EQ(men().state, 0) << "gone in the frame of the hero's call";
    EXPECT_EQ(men().godSprite, nullptr);
    EXPECT_TRUE(men().holder->getChildren().empty());
    owner.heroFights = false;
    // Being sent away neither stops nor restarts the 600 s, so he must return between 599.5 and
    // 600.5 s from here.
    EXPECT_FALSE(stepUntilTheGodComes(599.5)) << "the countdown started when the god came";
    EXPECT_TRUE(stepUntilTheGodComes(1));
}

TEST_F(VideoGodTest, ATapInsideHisBoxOpensTheDialogAndOnItsEdgeDoesNot) {
    const float left = video_test::kGodX - video_test::kGodWidth / 2;
    const float right = video_test::kGodX + video_test::kGodWidth / 2;
    const float bottom = video_test::kGodY - video_test::kGodHeight / 2;
    const float top = video_test::kGodY + video_test::kGodHeight / 2;
    struct Case {
        Vec2 at;
        bool opens;
    };
    // The edges do not belong to the box: x must lie strictly between left and right, and y
    // strictly between bottom and top. A tap one unit inside opens the dialog, and one exactly on
    // an edge does not.
    const Case cases[] = {
        {{left + 1, video_test::kGodY}, true},     {{left, video_test::kGodY}, false},
        {{right - 1, video_test::kGodY}, true},    {{right, video_test::kGodY}, false},
        {{video_test::kGodX, bottom + 1}, true},   {{video_test::kGodX, bottom}, false},
        {{video_test::kGodX, top - 1}, true},      {{video_test::kGodX, top}, false},
        {{video_test::kGodX + 30, top - 5}, true}, {{100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        start({});
        build();
        bringTheGod();
        EXPECT_TRUE(tapTest(c.at)) << "the god takes every tap while he is up";
        EXPECT_EQ(dialog().shown, c.opens);
        EXPECT_EQ(game().dialogOpen, c.opens);
        EXPECT_EQ(men().state, c.opens ? 0 : 2) << "the god leaves when his dialog opens";
    }
}

TEST_F(VideoGodTest, TapsBeforeHeTakesThemOrOverAnOpenDialogDoNothing) {
    answer("isAdmobVideoReady", "true");
    build();
    // The wait ends in the frame that places him, at state 1, so the tap below comes one step too
    // early.
    ASSERT_TRUE(stepUntilTheGodComes(1));
    const Vec2 god(video_test::kGodX, video_test::kGodY);
    EXPECT_FALSE(tapTest(god)) << "placed, before the holder's next action step";
    EXPECT_FALSE(dialog().shown);
    step();
    game().dialogOpen = true;
    EXPECT_FALSE(tapTest(god)) << "the base dialog or another modal dialog is open";
    EXPECT_FALSE(dialog().shown);
    EXPECT_EQ(men().state, 2);
    game().dialogOpen = false;
    EXPECT_TRUE(tapTest(god));
    EXPECT_TRUE(dialog().shown);
}

TEST_F(VideoGodTest, ADamagedStoredCountdownLoadsAsASafeOne) {
    struct Case {
        const char* stored;
        float loads;
        const char* logged;
    };
    // A negative value is kept, as it only means that the wait is over. A value above 600 is cut
    // to 600, or it could keep the god away almost forever.
    const Case cases[] = {
        {"unreadable", 0, "data: the text stored under GOD_CAN_CREATE_TIME_COURT does not read as a float"},
        {"-40", -40, ""},
        {"1e+30", 600, "video god: the stored countdown 1e+30 s is longer than 600 s; it restarts at 600 s"},
        // Past the float range: the store reads the largest float.
        {"1e+39", 600, "video god: the stored countdown 3.40282e+38 s is longer than 600 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        start({});
        data().saveData(video_test::kCountdownKey, c.stored);
        LogCapture log;
        // No network is given an ad here, so a countdown that is over stays as loaded; the god's
        // coming would set it to 600.
        build();
        // A running countdown may have lost one frame by now, but one at or below zero must be
        // exactly as loaded: it is not counted down any further.
        EXPECT_NEAR(men().countdown, c.loads, c.loads > 0 ? video_test::kFrame : 0)
            << "after the first frame";
        EXPECT_TRUE(!*c.logged || log.saw(c.logged)) << c.logged;
    }
}

}  // namespace
