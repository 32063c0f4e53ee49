/*
 * Drives the hero button of the main scene by taps and stepped frames, and checks that the call
 * count, the recharge countdown, the dialog, the labels and the stored values agree. A test that
 * needs its own numbers saves them first and builds the scene afterwards; spending a call then
 * goes through openDialog and activate, in that order. Waits are sized against the 62-frame tick,
 * so a test knows whether a tick can fall inside them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/battle/SpecialUnitManager.h"
#include "tests/game/battle/MainSceneFixture.h"

using engine::Vec2;
using game_test::kFrame;

namespace {

// The countdown's 1.0 s runs out on the 61st frame of 1/60 s (60 leave it a hair above 0), and
// the frame after that ticks.
constexpr int kTickFrames = 62;
// From the call to the hero's reset: the cut-in, ten seconds of taps, the final blow.
constexpr double kHeroTime = 18;

class HeroButtonTest : public battle_test::MainSceneFixture {
protected:
    // The store as a saved game left it; the record loads it again before the scene is built.
    void saveCalls(int calls, int seconds) {
        // Has to come before the build: the labels and the recharge frame are checked against
        // these two values as soon as the scene stands.
        data().saveData("TOTAL_CAN_USE_UNIT", calls);
        data().saveData("IAP_COURT_TIME", seconds);
        game().initData();
    }

    // Asserts nothing about the outcome, because several tests use it for taps that must be
    // refused.
    void tapHero() { driver().tap(onScreen(scene().heroButton)); }
    static engine::ui::Button* dialogButton(const char* name) {
        // Needs a standing dialog: heroDialogWindow is null once the dialog has closed. The cast
        // is unchecked, so the name has to be that of a button.
        return static_cast<engine::ui::Button*>(scene().heroDialogWindow->getChildByName(name));
    }
    // Taps the hero button and waits for the dialog's window to have grown.
    void openDialog() {
        tapHero();
        // A fatal assertion leaves this helper and not the test that called it.
        ASSERT_NE(scene().heroDialog, nullptr);
        stepSeconds(0.5 + kFrame);
    }
    void tapActivate() { driver().tap(onScreen(dialogButton("activate"))); }
    // Activates and waits for the call to be spent.
    void activate() {
        tapActivate();
        // About 32 frames, roughly half a tick. Called straight after a tick, it spends the call
        // before the next one comes.
        stepSeconds(0.5 + 2 * kFrame);
    }
    // Steps to the frame of the next countdown tick and answers how many frames it took.
    int stepToTick() {
        // Both values are watched, so a tick counts whether it moves the seconds, the calls or
        // both. With a stopped countdown neither moves, and after 3 * 62 = 186 frames the answer
        // is -1.
        const int before = game().rechargeTimeLeft;
        const int count = game().spUnitCount;
        for (int frames = 1; frames <= 3 * kTickFrames; ++frames) {
            step();
            if (game().rechargeTimeLeft != before || game().spUnitCount != count) return frames;
        }
        return -1;
    }
    static bool heroInUse() { return field().spUnitManager->checkUsingSpUnit(); }
    static bool buttonShows(const char* file) {
        // The normal and the selected image must both match, or the button would change its look
        // while pressed.
        return shows(static_cast<engine::Sprite*>(scene().heroButton->getNormalImage()), file) &&
               shows(static_cast<engine::Sprite*>(scene().heroButton->getSelectedImage()), file);
    }
};

TEST_F(HeroButtonTest, AFreshInstallHoldsTenCallsAndCountsDownASecondEveryTickFromAnHour) {
    TitleScene& s = build();
    EXPECT_EQ(s.heroCountLabel->getString(), "10");
    EXPECT_EQ(s.heroTimeLabel->getString(), "60:00");
    EXPECT_TRUE(s.heroRechargeFrame->isVisible());
    EXPECT_TRUE(s.heroTimeLabel->isVisible());
    EXPECT_TRUE(s.heroGlow->isVisible());
    EXPECT_TRUE(buttonShows("UI/btn_super_hero.png"));

    // The build's frame started the countdown.
    const char* texts[] = {"59:59", "59:58", "59:57"};
    for (const char* text : texts) {
        EXPECT_EQ(stepToTick(), kTickFrames) << text;
        EXPECT_EQ(s.heroTimeLabel->getString(), text);
    }
    // Three ticks from 3600.
    EXPECT_EQ(game().rechargeTimeLeft, 3597);
    EXPECT_EQ(s.heroCountLabel->getString(), "10");
}

TEST_F(HeroButtonTest, TheTickThatMakesTwentyCallsStopsTheCountdownAtZero) {
    // One second short of the twentieth call: a single tick takes the seconds from 1 to 0 and the
    // calls from 19 to 20. At twenty no new hour begins, unlike the recharge from 0 to 1 in the
    // last-call test, which goes back to 3600.
    saveCalls(19, 1);
    TitleScene& s = build();
    EXPECT_EQ(s.heroTimeLabel->getString(), "00:01");
    EXPECT_EQ(stepToTick(), kTickFrames);
    EXPECT_EQ(s.heroTimeLabel->getString(), "00:00");
    EXPECT_EQ(s.heroCountLabel->getString(), "20");
    EXPECT_EQ(stored("TOTAL_CAN_USE_UNIT"), "20");
    EXPECT_FALSE(s.heroRechargeFrame->isVisible());
    EXPECT_FALSE(s.heroTimeLabel->isVisible());
    EXPECT_FALSE(s.heroTicking);

    // Six seconds are 360 frames, room for five more ticks, so a countdown still running would
    // show in the values below.
    stepSeconds(6);
    EXPECT_EQ(game().spUnitCount, 20);
    EXPECT_EQ(game().rechargeTimeLeft, 0);
    EXPECT_EQ(stored("IAP_COURT_TIME"), "0") << "by the periodic save";
    EXPECT_FALSE(s.heroRechargeFrame->isVisible());
}

TEST_F(HeroButtonTest, SpendingACallSendsTheHeroAndStartsAFullHourOnlyFromTwenty) {
    struct Case {
        int calls;
        int seconds;
        bool fullHour;  // else the countdown runs on untouched
    };
    // Twenty calls stand with the countdown at rest, so spending one starts it at 3600. Twelve
    // calls already have one running, and spending must neither restart nor shift it.
    for (const Case& c : {Case{20, 0, true}, Case{12, 1234, false}}) {
        SCOPED_TRACE(testing::Message() << c.calls << " calls, " << c.seconds << " s");
        start({});
        saveCalls(c.calls, c.seconds);
        TitleScene& s = buildPastLoading();
        EXPECT_EQ(s.heroRechargeFrame->isVisible(), !c.fullHour);
        openDialog();
        // Just past a tick, so none comes before the call is spent.
        if (!c.fullHour) stepToTick();
        // Read after the tick above, since building and opening the dialog may already have taken
        // seconds off the 1234.
        const int secondsBefore = game().rechargeTimeLeft;
        activate();

        EXPECT_EQ(game().spUnitCount, c.calls - 1);
        EXPECT_EQ(s.heroCountLabel->getString(), std::to_string(c.calls - 1));
        EXPECT_EQ(stored("TOTAL_CAN_USE_UNIT"), std::to_string(c.calls - 1));
        EXPECT_EQ(game().rechargeTimeLeft, c.fullHour ? 3600 : secondsBefore);
        if (c.fullHour) {
            EXPECT_EQ(stored("IAP_COURT_TIME"), "3600");
        }
        EXPECT_TRUE(heroInUse());
        EXPECT_TRUE(game().heroOpeningShown) << "the cut-in plays";
        EXPECT_TRUE(game().spUnitCalling);
        EXPECT_EQ(s.heroDialog, nullptr);
        EXPECT_TRUE(s.heroGlow->isVisible());
        EXPECT_TRUE(buttonShows("UI/btn_super_hero.png"));

        EXPECT_TRUE(s.heroRechargeFrame->isVisible());
        EXPECT_TRUE(s.heroTimeLabel->isVisible());
        if (c.fullHour) {
            // The record already holds 3600 here, but the label keeps the text it was built with.
            // The first tick makes it 3599 and writes 59:59.
            EXPECT_EQ(s.heroTimeLabel->getString(), "00:00") << "written by the ticks only";
            stepToTick();
            EXPECT_EQ(s.heroTimeLabel->getString(), "59:59");
        }
    }
}

TEST_F(HeroButtonTest, TheLastCallTurnsTheButtonOffUntilTheFirstRechargeLightsItAgain) {
    // Thirty seconds outlast the hero: kHeroTime is 1080 frames, about 17 ticks, so the recharge
    // still lies ahead when the empty button is tapped.
    saveCalls(1, 30);
    TitleScene& s = buildPastLoading();
    openDialog();
    activate();
    EXPECT_EQ(s.heroCountLabel->getString(), "0");
    EXPECT_FALSE(s.heroGlow->isVisible());
    EXPECT_TRUE(buttonShows("UI/btn_super_hero_off.png"));

    stepSeconds(kHeroTime);
    // With the fight over and the button back in view, the lack of calls is what is left to refuse
    // the tap.
    ASSERT_FALSE(heroInUse());
    ASSERT_TRUE(s.heroNode->isVisible());
    tapHero();
    EXPECT_EQ(s.heroDialog, nullptr) << "no call to spend";
    EXPECT_TRUE(s.heroTicking);

    ASSERT_GT(game().rechargeTimeLeft, 0);
    // stepToTick answers -1 if the countdown has stopped, which ends the test here instead of
    // looping for ever.
    while (game().spUnitCount == 0)
        ASSERT_GT(stepToTick(), 0);
    EXPECT_EQ(s.heroCountLabel->getString(), "1");
    EXPECT_TRUE(s.heroGlow->isVisible());
    EXPECT_TRUE(buttonShows("UI/btn_super_hero.png"));
    EXPECT_EQ(game().rechargeTimeLeft, 3600);
    EXPECT_EQ(stored("IAP_COURT_TIME"), "3600");
    tapHero();
    EXPECT_NE(s.heroDialog, nullptr);
}

TEST_F(HeroButtonTest, TheButtonIgnoresTapsDuringTheCannonTheHerosFightOrADialog) {
    struct Case {
        const char* name;
        // Sets the block up, and clear lifts it again. The two flags are simply switched, while
        // the hero's fight has to be waited out.
        std::function<void()> set;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"cannon busy", [] { game().cannonBusy = true; }, [] { game().cannonBusy = false; }},
        {"dialog open", [] { game().dialogOpen = true; }, [] { game().dialogOpen = false; }},
        {"hero fighting", [] { field().addSpUnit(0, 3.8f); }, [this] { stepSeconds(kHeroTime); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({});
        TitleScene& s = buildPastLoading();
        c.set();
        step();
        tapHero();
        // The hero's fight also hides the button, so the handler is asked straight as well.
        s.spUnitBtnCallBack(s.heroButton);
        step();
        EXPECT_EQ(s.heroDialog, nullptr);
        c.clear();
        step();
        tapHero();
        // Shows that the block alone held the button back: without this, a tap that missed the
        // button would pass the check above too.
        EXPECT_NE(s.heroDialog, nullptr) << "the same tap once it is over";
    }
}

TEST_F(HeroButtonTest, TheDialogGrowsInHalfASecondTakesEveryTapAroundItAndItsCloseButtonTakesItAway) {
    TitleScene& s = buildPastLoading();
    tapHero();
    ASSERT_NE(s.heroDialog, nullptr);
    // Keeps the node alive after the scene has let go of it, so that its parent can still be asked
    // for at the end.
    const engine::RefPtr<engine::Node> dialog(s.heroDialog);
    EXPECT_EQ(s.heroDialogWindow->getScale(), 0);
    EXPECT_TRUE(dialogButton("activate")->isEnabled());
    // Thirty frames of 1/60 s are exactly the half second of growth.
    step(30);
    EXPECT_EQ(s.heroDialogWindow->getScale(), 1);

    // The record button lies under the blackout.
    driver().tap(onScreen(s.mainMenu->getChildren().at(3)));
    EXPECT_FALSE(game().recordShown);

    driver().tap(onScreen(dialogButton("close")));
    // The dialog stays in place while it closes, and the pointers are cleared when the half second
    // is over.
    ASSERT_NE(s.heroDialog, nullptr) << "closing";
    stepSeconds(0.5 + kFrame);
    EXPECT_EQ(s.heroDialog, nullptr);
    EXPECT_EQ(s.heroDialogWindow, nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(game().spUnitCount, 10);
    EXPECT_FALSE(heroInUse());
}

TEST_F(HeroButtonTest, ASecondTapOnActivateWhileTheCallIsUnderWaySpendsNothingMore) {
    TitleScene& s = buildPastLoading();
    openDialog();
    tapActivate();
    tapActivate();
    // Longer than the half second a call takes to be spent, so a second spending would have
    // brought the count down to 8.
    stepSeconds(1);
    EXPECT_EQ(game().spUnitCount, 9);
    EXPECT_EQ(s.heroCountLabel->getString(), "9");
    EXPECT_TRUE(game().spUnitCalling);
}

// Only a tap on the monster used to clear the call, so a hero left without one kept the activate
// button dead for the rest of the run.
TEST_F(HeroButtonTest, AHerosWindowThatEndsWithoutATapFreesTheActivateButton) {
    TitleScene& s = buildPastLoading();
    openDialog();
    activate();
    // The window is 13.8 s long from the call, which was spent a frame or two ago.
    stepSeconds(13.7);
    // At most two frames after the spending, 13.7 s make about 13.73, still inside the window. The
    // next 0.2 s bring it to about 13.93, past the end.
    ASSERT_TRUE(game().spUnitCalling);
    stepSeconds(0.2);
    EXPECT_FALSE(game().spUnitCalling) << "the window is over";
    // Makes the wait up to the full kHeroTime: 13.7 + 0.2 + 4.1 = 18.
    stepSeconds(kHeroTime - 13.9);
    ASSERT_FALSE(heroInUse());

    openDialog();
    activate();
    // Ten at the start, less one for each of the two heroes.
    EXPECT_EQ(game().spUnitCount, 8);
    EXPECT_EQ(s.heroCountLabel->getString(), "8");
    EXPECT_TRUE(heroInUse());
}

TEST_F(HeroButtonTest, TheButtonSitsFurtherInOnAWideScreenAndItsTextsFollowTheLanguage) {
    struct Case {
        engine::Size frame;
        engine::LanguageType language;
        // Depends on the frame's shape: 640 x 960 has a ratio of 0.67, 1536 x 2048 one of 0.75,
        // and the wider one moves the button from x 50 to 120.
        Vec2 button;
        // In Japanese both texts sit 5 lower: the count at 61 instead of 66 above the button, the
        // time 5 below the middle of its frame.
        float countAbove;
        float timeBelowFrame;
        const char* window;
        const char* activate;
    };
    const Case cases[] = {
        {{640, 960},
         engine::LanguageType::ENGLISH,
         {50, 230},
         66,
         0,
         "UI/menu_hero_use.png",
         "UI/btn_activate.png"},
        {{1536, 2048},
         engine::LanguageType::ENGLISH,
         {120, 210},
         66,
         0,
         "UI/menu_hero_use.png",
         "UI/btn_activate.png"},
        {{640, 960},
         engine::LanguageType::JAPANESE,
         {50, 230},
         61,
         5,
         "UI/menu_hero_use_jp.png",
         "UI/btn_activate_jp.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height << ", " << c.window);
        // Size and language go in with the start, before the scene is built and lays itself out.
        engine::testing::DriverOptions options;
        options.frameSize = c.frame;
        options.language = c.language;
        start(options);
        TitleScene& s = buildPastLoading();
        const Vec2 at = onScreen(s.heroButton);
        EXPECT_EQ(at, c.button);
        EXPECT_EQ(onScreen(s.heroGlow), at);
        EXPECT_EQ(onScreen(s.heroCountLabel), Vec2(at.x, at.y + c.countAbove));
        const Vec2 frame = onScreen(s.heroRechargeFrame);
        EXPECT_EQ(frame, Vec2(at.x, at.y - 70)) << "10 into the button's lower edge";
        EXPECT_EQ(onScreen(s.heroTimeLabel), Vec2(frame.x, frame.y - c.timeBelowFrame));

        openDialog();
        EXPECT_EQ(onScreen(s.heroDialogWindow), Game::SCREEN_CENTER);
        EXPECT_TRUE(shows(s.heroDialogWindow, c.window));
        EXPECT_TRUE(shows(dialogButton("activate")->getNormalImage(), c.activate));
    }
}

}  // namespace
