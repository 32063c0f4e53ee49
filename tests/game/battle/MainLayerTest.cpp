/*
 * Exercises the mother base: each tap raises its charge by 5, the twentieth asks for a shot, and
 * the base then opens, fires and closes through cannonState. Base and tests talk through flags on
 * game(), such as cannonCutIn, which holds the shot back, and cannonFired, which reports it; tests
 * clear cannonCutIn by hand to let the shot go. Tests of the firing sequence also run
 * base().update as a tick on the layer. Saved data has to be stored before the base is first asked
 * for, because it is read when the base is built.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BattleTestSupport.h"
#include "engine/core/Menu.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/ui/ScrollMenu.h"

using battle_test::kFrame;
using battle_test::LogCapture;
using engine::Vec2;
using engine::testing::Driver;

namespace {

class MainLayerTest : public battle_test::BattleTest {
protected:
    MainLayer& base() { return motherBase(); }
    // A tap on the base, at the cannon button's place on the screen.
    void tapBase() { driver().tap(base().cannonButton->convertToWorldSpaceAR(Vec2::ZERO)); }
    // Calls the button's handler directly, so the taps need no hit test and no frame passes
    // between them. With 5 a tap, charge(8) gives 40 and charge(20) fills the gauge.
    void charge(int taps) {
        for (int i = 0; i < taps; ++i)
            base().CannonbtnCallback(nullptr);
    }
    // Steps until the flag rises; the seconds it took, or -1 after the limit.
    double secondsUntil(const bool& flag, double limit) {
        // The flag comes by reference so that changes during the steps are seen. Counting starts
        // at 1 because a step runs before the first look: a flag that rises in that step gives one
        // frame's time, which keeps success apart from the -1 of a timeout. A limit of 2 allows
        // 120 frames.
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            step();
            if (flag) return frame * static_cast<double>(kFrame);
        }
        return -1;
    }
};

// Nineteen taps make 19 x 5 = 95, one tap short of a shot. The twentieth reaches 100 and raises
// the firing flags within the tap itself, as no step() runs before they are checked.
TEST_F(MainLayerTest, NineteenTapsFillNinetyFivePercentAndTheTwentiethFires) {
    motherBase();
    for (int i = 0; i < 19; ++i) {
        tapBase();
        step();
    }
    EXPECT_EQ(base().charge, 95);
    EXPECT_FLOAT_EQ(base().gaugeBar->getPercentage(), 95);
    EXPECT_TRUE(base().gauge->isVisible());
    EXPECT_FALSE(base().firePending);
    EXPECT_FALSE(game().cannonCutIn);

    tapBase();
    EXPECT_TRUE(base().firePending);
    EXPECT_TRUE(game().cannonCutIn) << "the first shot of an opening is preceded by the cut-in";
    EXPECT_TRUE(game().cannonBusy);
    EXPECT_FALSE(base().cannonButton->isEnabled());
    EXPECT_FALSE(base().menuToggleMenu->isEnabled());
    EXPECT_TRUE(base().gaugeFull->isVisible());
    EXPECT_FLOAT_EQ(game().cannonOpenTime, 0.7f);
}

// The first point goes 3 s after the last tap and the others at half-second steps, so 40 points
// are gone at 3 + 39 x 0.5 = 22.5 s.
TEST_F(MainLayerTest, AChargeHoldsThreeSecondsThenDrainsOneEveryHalfSecond) {
    motherBase();
    charge(8);
    ASSERT_EQ(base().charge, 40);
    // Stops two frames short of the 3 s; the four steps below end two frames past it, so a frame
    // of rounding cannot fail the check.
    stepSeconds(3 - 2 * kFrame);
    EXPECT_EQ(base().charge, 40);
    step(4);
    EXPECT_EQ(base().charge, 39);
    stepSeconds(22.5 - 3 - 4 * kFrame);
    EXPECT_EQ(base().charge, 1);
    step(8);
    EXPECT_EQ(base().charge, 0) << "22.5 s after the last tap";
    EXPECT_TRUE(base().gauge->isVisible());
    stepSeconds(0.5);
    EXPECT_FALSE(base().gauge->isVisible()) << "hidden half a second after reaching 0";
}

// The check comes 5 s after the first tap. Had that tap's wait run on, draining would have begun
// at 3 s and the charge would be below 10.
TEST_F(MainLayerTest, EveryTapRestartsTheWaitBeforeDraining) {
    motherBase();
    charge(1);
    stepSeconds(2.5);
    charge(1);
    stepSeconds(2.5);
    EXPECT_EQ(base().charge, 10);
}

// Counted from the clearing of the cut-in, the shot takes the opening plus 0.5 s, and a beam one
// second more: type 1 gives 0.7 + 0.5 = 1.2 s, type 4 gives 1.5 + 0.5 + 1.0 = 3.0 s, inside the
// limit of 4.
TEST_F(MainLayerTest, ABulletHitsOnTheFrameItStartsAndABeamOneSecondLater) {
    struct Case {
        int type;
        double opening;  // open frames x 0.1 s
        bool beam;
    };
    const Case cases[] = {{1, 0.7, false}, {2, 1.1, false}, {3, 1.2, true}, {4, 1.5, true}};
    for (const Case& c : cases) {
        stop();
        start({});
        data().saveData("DATA_SAVE_USER_CANNON_TYPE", c.type);
        motherBase();
        layer()->schedule([this](float dt) { base().update(dt); }, "tick");
        charge(20);
        EXPECT_TRUE(game().cannonCutIn);
        step(10);
        EXPECT_EQ(base().cannonState, 0) << "the base waits for the cut-in";
        game().cannonCutIn = false;
        double expected = c.opening + 0.5 + (c.beam ? 1.0 : 0.0);
        double seconds = secondsUntil(game().cannonFired, 4);
        EXPECT_NEAR(seconds, expected, 3 * kFrame) << "type " << c.type;
        EXPECT_EQ(base().cannonState, 2);
        EXPECT_EQ(game().totalCannonAttack, 1);
        EXPECT_EQ(stored("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE"), "1");
    }
}

TEST_F(MainLayerTest, ASecondChargeInTheSameOpeningFiresWithoutTheCutIn) {
    motherBase();
    layer()->schedule([this](float dt) { base().update(dt); }, "tick");
    charge(20);
    game().cannonCutIn = false;
    ASSERT_GT(secondsUntil(game().cannonFired, 2), 0);
    // Lowered by hand, or secondsUntil would return on its first frame because of the old shot.
    game().cannonFired = false;
    stepSeconds(0.6);
    charge(20);
    EXPECT_FALSE(game().cannonCutIn);
    EXPECT_EQ(base().shotsSinceOpen, 2);
    double seconds = secondsUntil(game().cannonFired, 2);
    EXPECT_NEAR(seconds, 0.5, 3 * kFrame) << "no opening animation this time";
    EXPECT_FLOAT_EQ(game().shakeTime, 0.2f);
    EXPECT_EQ(game().totalCannonAttack, 2);
}

// Follows cannonState through a cycle: 2 as the shot fires, 4 while leftover charge holds the base
// open, 3 while it closes and 0 once it rests.
TEST_F(MainLayerTest, TheBaseClosesAfterTheShotUnlessTheChargeHoldsItOpen) {
    motherBase();
    layer()->schedule([this](float dt) { base().update(dt); }, "tick");
    Vec2 idle = base().baseSprite->getPosition();
    charge(20);
    game().cannonCutIn = false;
    ASSERT_GT(secondsUntil(game().cannonFired, 2), 0);
    EXPECT_EQ(base().baseSprite->getPosition(), idle + Vec2(0, 72)) << "open, the base stands higher";

    stepSeconds(0.6);
    // One tap gives 5 points, and the last goes at 3 + 4 x 0.5 = 5.0 s. The two waits below end
    // just after that, while the 0.7 s closing is still running.
    charge(1);
    stepSeconds(1.0 + 2 * kFrame);
    EXPECT_EQ(base().cannonState, 4) << "held open while a charge remains";
    stepSeconds(4.1);
    EXPECT_EQ(base().charge, 0);
    EXPECT_EQ(base().cannonState, 3) << "the update closes it once the charge has drained";
    stepSeconds(0.7 + 2 * kFrame);
    EXPECT_EQ(base().cannonState, 0);
    EXPECT_FALSE(game().cannonBusy);
    EXPECT_TRUE(base().menuToggleMenu->isEnabled());
    EXPECT_EQ(base().baseSprite->getPosition(), idle);
    EXPECT_EQ(base().shotsSinceOpen, 0);
}

// ChangeCannon puts the base at the new type's closed height at once, although it stands open. The
// closing that follows must not take an open offset away again: with the 72 that type 1 rises by,
// the base would end at 255 - 72 = 183.
TEST_F(MainLayerTest, ALevelUpWhileTheBaseStandsOpenClosesItWhereTheNewTypeRests) {
    layer()->schedule([this](float dt) { base().update(dt); }, "tick");
    charge(20);
    game().cannonCutIn = false;
    ASSERT_GT(secondsUntil(game().cannonFired, 2), 0);
    base().ChangeCannon(2);
    const Vec2 rest = base().baseSprite->getPosition();
    EXPECT_FLOAT_EQ(rest.y, 255) << "where type 2 stands closed";
    stepSeconds(3);
    ASSERT_EQ(base().cannonState, 0);
    EXPECT_EQ(base().baseSprite->getPosition(), rest) << "not sunk by an open offset";
}

TEST_F(MainLayerTest, TypesChangeTheBaseAndThePanel) {
    struct Case {
        int type;
        int64_t power;
        const char* attack;
        bool levelMax;
    };
    const Case cases[] = {{1, 1, "ATTACK POWER: 50", false},
                          {2, 500, "ATTACK POWER: 5,000", false},
                          {3, 33'333, "ATTACK POWER: 500,000", false},
                          {4, 2'500'000, "ATTACK POWER: 50,000,000", true}};
    motherBase();
    charge(8);
    for (const Case& c : cases) {
        base().ChangeCannon(c.type);
        EXPECT_EQ(base().getAttackBySecond(), c.power);
        EXPECT_EQ(Driver::textOf(base().attackLabel), c.attack);
        EXPECT_EQ(Driver::textOf(base().levelLabel), "MOTHER BASE LV." + std::to_string(c.type));
        EXPECT_EQ(base().levelUpButton->isVisible(), !c.levelMax);
        EXPECT_EQ(base().nextOutline->isVisible(), !c.levelMax);
        // The label may be null as long as the top type has not been shown, and the check takes
        // that as hidden. Type 4 comes last, so the pointer can be used after the loop.
        EXPECT_EQ(base().levelMaxLabel != nullptr && base().levelMaxLabel->isVisible(), c.levelMax);
        EXPECT_EQ(base().charge, 0) << "a change empties the gauge";
        EXPECT_FALSE(base().gauge->isVisible());
        EXPECT_EQ(data().loadData("DATA_SAVE_USER_CANNON_TYPE", 0), c.type);
    }
    EXPECT_EQ(Driver::textOf(base().levelMaxLabel), "LEVEL MAX");
}

// Every table of the base is read at the type - 1: a type outside 1..4 would read past them.
TEST_F(MainLayerTest, ACannonTypeOutsideOneToFourShowsAsTheNearestWithALogLine) {
    struct Case {
        int type;
        int shown;
        int64_t power;
    };
    // INT32_MIN matters because subtracting 1 from it overflows, so the type has to be brought
    // into range before a table index is formed from it.
    const Case cases[] = {{5, 4, 2'500'000}, {-7, 1, 1}, {INT32_MAX, 4, 2'500'000}, {INT32_MIN, 1, 1}};
    motherBase();
    for (const Case& c : cases) {
        LogCapture log;
        base().ChangeCannon(c.type);
        EXPECT_EQ(base().cannonType(), c.shown) << c.type;
        EXPECT_EQ(base().getAttackBySecond(), c.power) << c.type;
        EXPECT_EQ(Driver::textOf(base().levelLabel), "MOTHER BASE LV." + std::to_string(c.shown));
        EXPECT_EQ(log.count("is out of range; the base shows type"), 1) << c.type;
        EXPECT_EQ(data().loadData("DATA_SAVE_USER_CANNON_TYPE", 0), c.type) << "stored as given";
    }
}

// A stored value that is not 1 to 4 is replaced by the base level plus 1: "7" with level 1 gives
// type 2, "junk" with level 3 gives type 4. The valid "3" wins over level 0 and logs nothing.
TEST_F(MainLayerTest, AStoredCannonTypeOutsideOneToFourGivesWayToTheBaseLevel) {
    struct Case {
        const char* stored;
        int baseLevel;
        int type;
        bool logged;
    };
    const Case cases[] = {{"3", 0, 3, false}, {"7", 1, 2, true}, {"0", 0, 1, true}, {"junk", 3, 4, true}};
    for (const Case& c : cases) {
        stop();
        start({});
        LogCapture logs;
        data().saveData("DATA_SAVE_USER_CANNON_TYPE", std::string(c.stored));
        game().baseLevel[0] = c.baseLevel;
        motherBase();
        EXPECT_EQ(base().cannonType(), c.type) << c.stored;
        EXPECT_EQ(logs.count("not a cannon type"), c.logged ? 1 : 0) << c.stored;
    }
    base().ChangeCannon(0);
    EXPECT_EQ(base().cannonType(), 1);
    // The default of -5 tells a stored 0 from a missing key.
    EXPECT_EQ(data().loadData("DATA_SAVE_USER_CANNON_TYPE", -5), 0) << "the store keeps the 0";
}

TEST_F(MainLayerTest, TouchEnablingFollowsTheTutorialsWaitingStatuses) {
    struct Case {
        int status;
        bool enable;
        int cannonState;
        bool cannonMenu;
        bool toggle;
    };
    // At status 6 the cannon menu goes on even for false, and at 8 and 13 it stays off even for
    // true. At 20 it follows the argument, and the toggle also needs cannonState 0: in state 2 it
    // stays off.
    const Case cases[] = {
        {6, false, 0, true, false},   {8, true, 0, false, false}, {13, true, 0, false, false},
        {20, false, 0, false, false}, {20, true, 0, true, true},  {20, true, 2, true, false},
    };
    motherBase();
    for (const Case& c : cases) {
        setTutorialStatus(c.status);
        base().cannonState = c.cannonState;
        base().cannonMenu->setEnabled(!c.cannonMenu);
        base().menuToggleMenu->setEnabled(false);
        base().setTouchEnable(c.enable);
        EXPECT_EQ(base().cannonMenu->isEnabled(), c.cannonMenu) << c.status << " " << c.enable;
        EXPECT_EQ(base().menuToggleMenu->isEnabled(), c.toggle) << c.status << " " << c.enable;
    }
}

TEST_F(MainLayerTest, ThePanelSlidesOutAndInAndTheCannonFollows) {
    motherBase();
    driver().tap(base().menuToggleButton->convertToWorldSpaceAR(Vec2::ZERO));
    EXPECT_TRUE(base().menuClosed);
    EXPECT_TRUE(game().motherMenuClosed);
    EXPECT_FALSE(base().cannonMenu->isEnabled());
    EXPECT_FALSE(base().menuToggleButton->isEnabled()) << "until the slide ends";
    stepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(base().menuPanel->getPosition(), Vec2(-930, 0));
    EXPECT_TRUE(base().menuToggleButton->isEnabled());
    EXPECT_FLOAT_EQ(base().menuToggleButton->getRotation(), 45);

    driver().tap(base().menuToggleButton->convertToWorldSpaceAR(Vec2::ZERO));
    stepSeconds(0.5 + 2 * kFrame);
    EXPECT_FALSE(base().menuClosed);
    EXPECT_TRUE(base().cannonMenu->isEnabled());
    EXPECT_EQ(base().menuPanel->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(base().menuToggleButton->getPositionY(), 350);
}

// Both buttons raise popupRequest to 0, and popupMissileItem tells their requests apart. The value
// -1 stands for no request; it is put back before the second button so that its own request shows.
TEST_F(MainLayerTest, ThePanelButtonsRequestTheBaseDialogUnlessADialogIsOpen) {
    motherBase();
    game().dialogOpen = true;
    driver().tap(base().levelUpButton->convertToWorldSpaceAR(Vec2::ZERO));
    base().AutoDefenseBtnCallback(nullptr);
    tapBase();
    EXPECT_EQ(game().popupRequest, -1);
    EXPECT_FALSE(game().popupMissileItem);
    EXPECT_EQ(base().charge, 0) << "a tap on the base is dropped too";

    game().dialogOpen = false;
    driver().tap(base().levelUpButton->convertToWorldSpaceAR(Vec2::ZERO));
    EXPECT_EQ(game().popupRequest, 0);
    EXPECT_FALSE(game().popupMissileItem);
    game().popupRequest = -1;
    base().AutoDefenseBtnCallback(nullptr);
    EXPECT_EQ(game().popupRequest, 0);
    EXPECT_TRUE(game().popupMissileItem);
}

TEST_F(MainLayerTest, TheMissileCountAndTheSoldierPointsAndTheBaseSize) {
    motherBase();
    game().defenseLevel = 7;
    base().update(kFrame);
    EXPECT_EQ(Driver::textOf(base().missileCountLabel), "7");
    // The x values lie 90 apart per index: 95 + 3 x 90 = 365 and 95 + 5 x 90 = 545.
    EXPECT_EQ(base().GetAIVec2(0), Vec2(95, 400));
    EXPECT_EQ(base().GetAIVec2(3), Vec2(365, 300));
    EXPECT_EQ(base().GetAIVec2(5), Vec2(545, 400));
    engine::Size size = base().baseSprite->getContentSize();
    EXPECT_FLOAT_EQ(base().GetCannonSizeW(), size.width);
    EXPECT_FLOAT_EQ(base().GetCannonSizeH(), size.height - 10);
}

}  // namespace
