/*
 * Checks the timing of a button's long press: one listener called once when the press has lasted
 * long enough, another called on each frame after that, and the ordinary click on release. The
 * fixture counts the calls, and the tests hold a simulated finger down for an exact number of
 * frames. Further tests cover what ends a press early and how nodes added by the caller follow the
 * button's scale and lose their running actions.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/ui/SmartButton.h"

using engine::Vec2;

namespace {

constexpr Vec2 kButton{320, 480};
// A frame length that adds up without rounding, so the counts below are exact.
constexpr float kQuarter = 0.25f;

// A long-press button with an icon of the caller's on it, counting its listeners' calls.
class SmartButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* scene = engine::Scene::create();
        button = SmartButton::create("UI/btn_add.png", "UI/btn_add_press.png");
        button->setPosition(kButton);
        button->addLongPressEventOnceListener([this](engine::Ref* sender) {
            ++once;
            // Both long-press listeners are to receive the button itself as the sender.
            EXPECT_EQ(sender, button);
        });
        button->addLongPressEventListener([this](engine::Ref* sender) {
            ++repeats;
            EXPECT_EQ(sender, button);
        });
        button->setClickCallback([this](engine::Ref*) { ++clicks; });
        // Stands for a node a caller adds to the button; its scale and actions are checked in the
        // tests further down.
        icon = engine::Sprite::create("UI/btn_add.png");
        button->addChild(icon);
        scene->addChild(button);
        driver.runScene(scene);
    }

    void quarters(int frames) { driver.step(frames, kQuarter); }

    engine::testing::Driver driver;
    SmartButton* button = nullptr;
    engine::Sprite* icon = nullptr;
    int once = 0;
    int repeats = 0;
    int clicks = 0;
};

// The countdown is tested before it is decreased: the once listener comes on the frame after the
// trigger time is used up, the repeats from the frame after that.
TEST_F(SmartButtonTest, TheOnceListenerComesAFrameAfterTheTriggerTimeAndTheRepeatsAfterIt) {
    struct Case {
        float trigger;
        int frames;
        int once;
        int repeats;
    };
    // With a trigger of 1 the first four frames take the countdown from 1 to 0, the fifth finds it
    // used up and calls the once listener, and frames six to eight bring three repeats. With a
    // trigger of 0 the first frame already calls it.
    const Case cases[] = {
        {1, 4, 0, 0}, {1, 5, 1, 0},    {1, 8, 1, 3},    {0, 1, 1, 0},
        {0, 3, 1, 2}, {0.5f, 2, 0, 0}, {0.5f, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trigger << " s, " << c.frames << " frames");
        once = repeats = clicks = 0;
        // Set before the touch, as a press counts down from the trigger time.
        button->setLongPressTriggerTime(c.trigger);
        driver.touchDown(kButton);
        quarters(c.frames);
        EXPECT_EQ(once, c.once);
        EXPECT_EQ(repeats, c.repeats);
        driver.touchUp(kButton);
        // Three more frames with the finger up would add three repeats if the press were still
        // running.
        quarters(3);
        EXPECT_EQ(once, c.once);
        EXPECT_EQ(repeats, c.repeats) << "a release ends the repeats";
        EXPECT_EQ(clicks, 1) << "a click all the same";
    }
}

// Sixty steps of 1/60 s leave a float's rounding of the second, so "about 61 frames" is 61 or 62.
TEST_F(SmartButtonTest, OnSixtyFramesASecondTheDefaultSecondTakesAboutSixtyOneFrames) {
    driver.touchDown(kButton);
    // Just short of the default second, so the release leaves a plain click. The second that
    // follows shows that nothing is still counting.
    driver.stepSeconds(0.9);
    driver.touchUp(kButton);
    driver.stepSeconds(1);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(clicks, 1);

    driver.touchDown(kButton);
    int frames = 0;
    // The limit of 70 keeps a listener that is never called from hanging the test.
    while (once == 0 && frames < 70) {
        driver.step(1);
        ++frames;
    }
    EXPECT_GE(frames, 61);
    EXPECT_LE(frames, 62);
    // The frame that calls the once listener brings no repeat; the first one comes on the next
    // frame.
    EXPECT_EQ(repeats, 0);
    driver.step(1);
    EXPECT_EQ(repeats, 1);
}

TEST_F(SmartButtonTest, APressAfterAReleaseCountsFromTheFullTriggerTime) {
    driver.touchDown(kButton);
    // Uses up the whole countdown but stops one frame before the listener would be called. If the
    // next press carried on from there, it would call the listener on its first frame.
    quarters(4);
    driver.touchUp(kButton);
    driver.touchDown(kButton);
    quarters(4);
    EXPECT_EQ(once, 0);
    quarters(1);
    EXPECT_EQ(once, 1);
}

TEST_F(SmartButtonTest, SlidingOffOrDisablingEndsThePress) {
    driver.touchDown(kButton);
    driver.touchMove({kButton.x + 100, kButton.y});
    quarters(8);
    EXPECT_EQ(once, 0) << "slid off before the trigger";
    driver.touchUp({kButton.x + 100, kButton.y});

    driver.touchDown(kButton);
    // Frame five calls the once listener and frame six brings the first repeat.
    quarters(6);
    ASSERT_EQ(repeats, 1);
    button->setEnabled(false);
    quarters(3);
    EXPECT_EQ(repeats, 1) << "stopped at once";
    // Disabling also takes the icon back from its pressed size, though the finger is still down.
    EXPECT_FLOAT_EQ(icon->getScale(), 1);
}

TEST_F(SmartButtonTest, AOnceListenerThatDisablesTheButtonGetsNoRepeats) {
    button->addLongPressEventOnceListener([this](engine::Ref*) { button->setEnabled(false); });
    driver.touchDown(kButton);
    // The button is disabled on frame five, from inside its own listener; the five frames left
    // would otherwise each bring a repeat.
    quarters(10);
    EXPECT_EQ(repeats, 0);
}

TEST_F(SmartButtonTest, TheCallersNodesGrowWithThePressAndStopWhatTheyWereDoing) {
    // This action never ends by itself, so a count of 0 after the touch shows that the press
    // stopped it.
    icon->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    driver.touchDown(kButton);
    // No frame has been stepped since the touch, so the new scale is set at once and not animated.
    EXPECT_FLOAT_EQ(icon->getScale(), 1 + button->getZoomScale());
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    driver.touchUp(kButton);
    EXPECT_FLOAT_EQ(icon->getScale(), 1);

    auto* bare = SmartButton::create();
    EXPECT_EQ(bare->getChildrenCount(), 0u) << "only the caller's nodes are children";
    EXPECT_FLOAT_EQ(bare->getLongPressTriggerTime(), 1);
}

}  // namespace
