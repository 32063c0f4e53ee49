/*
 * Drives Button with simulated touches sent through driver_ into a scene, then checks what it
 * shows, reports and draws. ButtonTest hooks two callbacks to a button: clicks go to clicks_ and
 * touch events to events_, while a touch that the button lets through raises behindBegan_ from the
 * base fixture. These records pile up during a test, so a test with several phases clears them or
 * counts on from the earlier total. RecordingButton logs its changes of press state instead.
 * Expected points are worked out from an image of 200 x 56 or 64 x 64 centred on the button's
 * position.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingRenderer.h"

namespace engine::ui {
namespace {

using Code = EventTouch::EventCode;
using engine::testing::LogCapture;

constexpr const char* kNormal = "UI/btn_purchase.png";  // 200 x 56
constexpr const char* kPressed = "UI/btn_purchase_press.png";
constexpr const char* kDisabled = "UI/btn_open_close_warning.png";  // 64 x 64
// Centred here, the 200 x 56 image covers x 220 to 420 and y 452 to 508. Taps at other points in
// these tests are chosen against those edges.
constexpr Vec2 kCentre{320, 480};
// At y 600 this is 92 units above the button's top edge, so it misses the button even while the
// pressed image is zoomed.
constexpr Vec2 kOutside{320, 600};

// A button that records its press-state hooks.
class RecordingButton : public Button {
public:
    // Runs Button's own init on the derived type, so the overridden hooks are in place. The
    // disabled name is empty, which makes the normal image stand in for the disabled look.
    static RecordingButton* create() {
        return createWithInit<RecordingButton>(&Button::initWithImages, kNormal, kPressed, "",
                                               TextureType::LOCAL);
    }
    std::vector<PressState> hooks;

protected:
    // The base hook runs first and the record follows, here and in the two hooks below. Dropping
    // the base call would leave the button without that step of its behaviour.
    void onPressStateChangedToNormal() override {
        Button::onPressStateChangedToNormal();
        hooks.push_back(PressState::NORMAL);
    }
    void onPressStateChangedToPressed() override {
        Button::onPressStateChangedToPressed();
        hooks.push_back(PressState::PRESSED);
    }
    void onPressStateChangedToDisabled() override {
        Button::onPressStateChangedToDisabled();
        hooks.push_back(PressState::DISABLED);
    }
};

class ButtonTest : public UiTest {
protected:
    // The three-image button at the centre of the screen, recording what it reports.
    Button* addButton(Node* parent = nullptr, const std::string& disabled = kDisabled) {
        // A null parent puts the button straight into the scene. Passing "" for the disabled name
        // builds a button with two images.
        Button* button = Button::create(kNormal, kPressed, disabled);
        watch(button);
        button->setPosition(kCentre);
        (parent ? parent : scene_)->addChild(button);
        return button;
    }

    // Both callbacks capture the fixture and write to the same two lists, so the records of
    // several watched buttons are mixed together. A test that sets its own callback on a button
    // from addButton() has to collect results in its own variables.
    void watch(Button* button) {
        button->setClickCallback([this](Ref* sender) { clicks_.push_back(sender); });
        button->setTouchCallback([this](Ref*, Code code) { events_.push_back(code); });
    }

    // Holds bare pointers that keep nothing alive. They serve for counting and for comparing
    // addresses, and must not be followed once a button may be gone.
    std::vector<Ref*> clicks_;
    std::vector<Code> events_;
};

TEST_F(ButtonTest, TakesItsSizeFromTheNormalImageAndKeepsItsImagesOutOfItsChildren) {
    Button* button = addButton();
    EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isBright());
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FLOAT_EQ(button->getZoomScale(), Button::kDefaultZoomScale);
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);
    EXPECT_EQ(button->getContentSize(), Size(200, 56));
    // The three images belong to the button but are not listed as children, so code that walks or
    // counts children sees just what a caller added.
    EXPECT_EQ(button->getChildrenCount(), 0u);
    ASSERT_NE(button->getNormalImage(), nullptr);
    // Half of 200 x 56, so the image sits in the middle of the button's box.
    EXPECT_EQ(button->getNormalImage()->getPosition(), Vec2(100, 28));
    // The disabled image keeps its own size and is not stretched to the 200 x 56 of the normal
    // one.
    EXPECT_EQ(button->getDisabledImage()->getContentSize(), Size(64, 64));

    Button* bare = Button::create();
    EXPECT_EQ(bare->getContentSize(), Size::ZERO);
    EXPECT_EQ(bare->getNormalImage(), nullptr);
    EXPECT_EQ(bare->getPressedImage(), nullptr);
    EXPECT_EQ(bare->getDisabledImage(), nullptr);
}

TEST_F(ButtonTest, LoadsItsImagesFromSpriteFrames) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The frame is a 120 x 40 cut of the 200 x 56 image. A button that measured the whole texture
    // instead of the frame would fail the size check below.
    frames->addSpriteFrame(SpriteFrame::create(kNormal, Rect(0, 0, 120, 40)), "normal frame");
    frames->addSpriteFrame(SpriteFrame::create(kDisabled, Rect(0, 0, 30, 30)), "pressed frame");
    Button* button = Button::create("normal frame", "pressed frame", "", TextureType::PLIST);
    EXPECT_EQ(button->getContentSize(), Size(120, 40));
    EXPECT_EQ(button->getPressedImage()->getContentSize(), Size(30, 30));
    EXPECT_EQ(button->getDisabledImage(), nullptr);

    // Loading again replaces the whole set: the size follows the new 64 x 64 normal image, and the
    // empty name takes away the pressed image loaded before.
    button->loadTextures(kDisabled, "", "", TextureType::LOCAL);
    EXPECT_EQ(button->getContentSize(), Size(64, 64));
    EXPECT_EQ(button->getPressedImage(), nullptr);
}

TEST_F(ButtonTest, AMissingImageIsLoggedAndGivesAButtonThatTakesNoTouch) {
    struct Case {
        const char* name;
        TextureType type;
        const char* logged;
    };
    for (const Case& c : {Case{"UI/no_such_button.png", TextureType::LOCAL, "UI/no_such_button.png"},
                          Case{"no such frame", TextureType::PLIST, "no such frame"}}) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Button* button = Button::create(c.name, "", "", c.type);
        // Exactly one line must name the image, for a file as well as for a sprite frame.
        EXPECT_EQ(logs.count(c.logged), 1);
        EXPECT_EQ(button->getContentSize(), Size::ZERO);
        watch(button);
        button->setPosition(kCentre);
        scene_->addChild(button);
        // The count still holds the tap of the previous round, so it restarts here.
        behindBegan_ = 0;
        // With a size of zero the button covers no point, not even its own position, and the tap
        // goes on to what lies behind.
        driver_.tap(kCentre);
        EXPECT_TRUE(clicks_.empty());
        EXPECT_EQ(behindBegan_, 1);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, ShowsTheImageOfItsPressStateAndGrowsItWhilePressed) {
    enum class Make { NORMAL, PRESSED, DISABLED, NOT_BRIGHT };
    struct Case {
        const char* what;
        bool withDisabledImage;
        Make make;
        Widget::PressState state;
        int shown;  // 0 normal, 1 pressed, 2 disabled image
        float scale;
    };
    // The scale of 1.1 is 1 plus the default zoom of 0.1. Turning off either enabled or bright
    // leads to the same DISABLED state, and without a disabled image the normal one (index 0) is
    // shown for it.
    const Case cases[] = {
        {"at rest", true, Make::NORMAL, Widget::PressState::NORMAL, 0, 1.0f},
        {"pressed", true, Make::PRESSED, Widget::PressState::PRESSED, 1, 1.1f},
        {"disabled", true, Make::DISABLED, Widget::PressState::DISABLED, 2, 1.0f},
        {"not bright", true, Make::NOT_BRIGHT, Widget::PressState::DISABLED, 2, 1.0f},
        {"disabled without its image", false, Make::DISABLED, Widget::PressState::DISABLED, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* button = addButton(nullptr, c.withDisabledImage ? kDisabled : "");
        if (c.make == Make::PRESSED) driver_.touchDown(kCentre);
        if (c.make == Make::DISABLED) button->setEnabled(false);
        if (c.make == Make::NOT_BRIGHT) button->setBright(false);
        EXPECT_EQ(button->getPressState(), c.state);
        Sprite* images[] = {button->getNormalImage(), button->getPressedImage(), button->getDisabledImage()};
        // The scale is checked on hidden images too: during a press every loaded image has the
        // zoom, and the visible flag alone picks the one on show.
        for (int i = 0; i < 3; ++i) {
            if (!images[i]) continue;
            EXPECT_EQ(images[i]->isVisible(), i == c.shown) << "image " << i;
            EXPECT_FLOAT_EQ(images[i]->getScale(), c.scale) << "image " << i;
        }
        // Lifts the finger before the button goes, so that no touch is left open for the next
        // case.
        if (c.make == Make::PRESSED) driver_.touchUp(kCentre);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, ATapInsideClicksOnceWithTheButtonAsSenderAndGoesNoFurther) {
    Button* button = addButton();
    // The corner is at (220, 452), so this point is one unit inside on both axes.
    driver_.tap({221, 453});  // just inside the bottom-left corner
    EXPECT_EQ(clicks_, std::vector<Ref*>{button});
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::ENDED}));
    EXPECT_EQ(behindBegan_, 0);
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);

    // One unit left of the edge at x 220. The click count stays at 1 and the touch reaches what
    // lies behind.
    driver_.tap({219, 453});
    EXPECT_EQ(clicks_.size(), 1u);
    EXPECT_EQ(behindBegan_, 1);
}

TEST_F(ButtonTest, ReleasingOutsideCancelsAndSlidingBackInPressesAgain) {
    Button* button = addButton();
    driver_.touchDown(kCentre);
    EXPECT_EQ(button->getPressState(), Widget::PressState::PRESSED);
    // The button goes on following the finger outside its box: it drops the pressed look but still
    // reports MOVED, which lets a slide back in press it again.
    driver_.touchMove(kOutside);
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);
    EXPECT_FALSE(button->isHighlighted());
    driver_.touchMove(kCentre);
    EXPECT_EQ(button->getPressState(), Widget::PressState::PRESSED);
    driver_.touchMove(kOutside);
    driver_.touchUp(kOutside);
    EXPECT_TRUE(clicks_.empty());
    // Three moves give three MOVED events whether the finger is inside or outside. The place of
    // the release decides the end: outside gives CANCELLED and no click.
    EXPECT_EQ(events_,
              (std::vector<Code>{Code::BEGAN, Code::MOVED, Code::MOVED, Code::MOVED, Code::CANCELLED}));

    events_.clear();
    driver_.touchDown(kCentre);
    // A touch cancelled by the system does not click even though the finger is over the button.
    driver_.touchCancel(kCentre);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::CANCELLED}));
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);

    // A button hidden under the finger is no longer there to be released on.
    events_.clear();
    auto* parent = Node::create();
    scene_->addChild(parent);
    // Keeps a reference while the button has no parent. Without it, leaving the scene could drop
    // the last reference before the button is added to its new parent.
    RefPtr<Button> hold(button);
    button->removeFromParentAndCleanup(false);
    parent->addChild(button);
    driver_.touchDown(kCentre);
    parent->setVisible(false);
    // The point is still inside the button's box, so it is the hidden parent that turns this
    // release into CANCELLED.
    driver_.touchUp(kCentre);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::CANCELLED}));
}

TEST_F(ButtonTest, TakesTouchesOnlyWhileShownEnabledAndTouchEnabled) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // They get the button and its parent, so a case can change either one.
        void (*make)(Button* button, Node* parent);
        bool takes;
    };
    // Being visible, enabled, touch-enabled and on stage decides whether a touch is taken.
    // Brightness and opacity are matters of look: a button at opacity 0 still clicks.
    const Case cases[] = {
        {"as built", [](Button*, Node*) {}, true},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }, false},
        {"under a hidden parent", [](Button*, Node* p) { p->setVisible(false); }, false},
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }, false},
        {"not touch-enabled", [](Button* b, Node*) { b->setTouchEnabled(false); }, false},
        {"touch-enabled again",
         [](Button* b, Node*) {
             b->setTouchEnabled(false);
             b->setTouchEnabled(true);
         },
         true},
        {"not bright", [](Button* b, Node*) { b->setBright(false); }, true},
        {"at opacity 0", [](Button* b, Node*) { b->setOpacity(0); }, true},
        {"off stage", [](Button* b, Node*) { b->removeFromParentAndCleanup(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = Node::create();
        scene_->addChild(parent);
        // The "off stage" case takes the button out of its parent, so this reference keeps it
        // valid until the round ends.
        RefPtr<Button> button = addButton(parent);
        c.make(button.get(), parent);
        clicks_.clear();
        behindBegan_ = 0;
        driver_.tap(kCentre);
        EXPECT_EQ(clicks_.size(), c.takes ? 1u : 0u);
        // Exactly one side gets the touch: a button that takes it hides it from the listener
        // behind, and one that refuses it must let it pass.
        EXPECT_EQ(behindBegan_, c.takes ? 0 : 1);
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, TheButtonDrawnInFrontTakesTheTouch) {
    Button* back = addButton();
    Button* front = Button::create(kDisabled);
    front->setPosition(kCentre);
    std::vector<std::string> order;
    back->setClickCallback([&](Ref*) { order.push_back("back"); });
    front->setClickCallback([&](Ref*) { order.push_back("front"); });
    // Order 1 draws this 64 x 64 button above the larger one at the same centre. The tap is inside
    // both, so the drawing order settles who gets it.
    scene_->addChild(front, 1);
    driver_.tap(kCentre);
    EXPECT_EQ(order, std::vector<std::string>{"front"});

    // A button inside a window inside a blackout button, as dialogs are built.
    order.clear();
    // Moves the former front button beneath the big one, out of the way of the taps below.
    scene_->reorderChild(front, -1);
    auto* window = Sprite::create(kDisabled);
    // A child's position counts from its parent's bottom-left corner: (100, 28) is the middle of
    // the 200 x 56 button, and (32, 32) below is the middle of the window. The inner button
    // therefore spans x 288 to 352 on screen.
    window->setPosition(100, 28);
    back->addChild(window, 1);
    Button* inner = Button::create(kDisabled);
    inner->setPosition(32, 32);
    inner->setClickCallback([&](Ref*) { order.push_back("inner"); });
    window->addChild(inner, 1);
    driver_.tap(kCentre);
    // At x 250 the point is left of the inner button's edge at 288 but right of the outer one's at
    // 220, so the outer button takes it.
    driver_.tap({250, 480});
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "back"}));
}

TEST_F(ButtonTest, HitTestsInWorldSpace) {
    auto* parent = Node::create();
    scene_->addChild(parent);
    Button* button = Button::create(kDisabled);  // 64 x 64
    button->setPosition(kCentre);
    parent->addChild(button);
    struct Case {
        const char* what;
        float rotation;
        float parentScale;
        Vec2 point;
        bool hit;
    };
    // Unrotated, the box spans 288 to 352 by 448 to 512. Turned by 45 degrees, its corners lie 32
    // x 1.414 = 45.3 from the centre, so 44 to the right hits, while (30, 30) away lies 42.4 along
    // a box axis and misses the half-width of 32. A parent scale of 2 moves the centre to (640,
    // 960) and the left edge to 576, so x 570 misses.
    const Case cases[] = {
        {"inside", 0, 1, {350, 510}, true},
        {"past the edge", 0, 1, {353, 480}, false},
        {"a corner of the rotated box", 45, 1, {364, 480}, true},
        {"a corner cut off by the rotation", 45, 1, {350, 510}, false},
        {"inside the scaled-up parent", 0, 2, {700, 990}, true},
        {"outside the scaled-up parent", 0, 2, {570, 960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->setRotation(c.rotation);
        parent->setScale(c.parentScale);
        EXPECT_EQ(button->hitTest(c.point), c.hit);
    }
}

TEST_F(ButtonTest, AButtonWhoseTransformCannotBeInvertedContainsNoPoint) {
    // Placed so that the point would fall inside the box if it were taken as a local point.
    Button* button = Button::create(kDisabled);
    button->setPosition(32, 32);
    scene_->addChild(button);
    ASSERT_TRUE(button->hitTest({10, 10}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A scale of 0 on one axis flattens the box and leaves its transform without an inverse, and
    // NaN spoils every product it enters. In these cases the hit test has to answer no instead of
    // using a meaningless local point.
    for (auto [sx, sy] :
         {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{nan, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << sx << " x " << sy);
        button->setScale(sx, sy);
        EXPECT_FALSE(button->hitTest({10, 10}));
        EXPECT_FALSE(button->hitTest({32, 32}));
    }
    watch(button);
    // The button still has the last scale of the loop, NaN by 1, so this checks the same rule
    // through a real touch.
    driver_.tap({10, 10});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(behindBegan_, 1);
}

TEST_F(ButtonTest, DisablingDuringAPressCancelsItAndTheReleaseDoesNotClick) {
    Button* button = addButton();
    driver_.touchDown(kCentre);
    button->setEnabled(false);
    EXPECT_EQ(button->getPressState(), Widget::PressState::DISABLED);
    // The cancel is reported from within setEnabled(), before the finger lifts.
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::CANCELLED}));
    driver_.touchMove(kCentre);
    driver_.touchUp(kCentre);
    EXPECT_TRUE(clicks_.empty());
    // Still the same two events: once the press is cancelled, the rest of that touch is not
    // reported.
    EXPECT_EQ(events_.size(), 2u);

    button->setEnabled(true);
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);
    driver_.tap(kCentre);
    EXPECT_EQ(clicks_.size(), 1u);

    events_.clear();
    driver_.touchDown(kCentre);
    button->setTouchEnabled(false);
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::CANCELLED}));
    // Switching touch off also cancels the press, but the button is not disabled by it and returns
    // to its normal look.
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);
    driver_.touchUp(kCentre);
    // The 1 comes from the tap made after enabling the button again. The cancelled press adds
    // nothing.
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(ButtonTest, PressStateHooksRunOncePerChangeOfState) {
    RecordingButton* button = RecordingButton::create();
    button->setPosition(kCentre);
    scene_->addChild(button);
    using S = Widget::PressState;
    driver_.touchDown(kCentre);
    // This point is still inside the box, so the state does not change and no hook runs.
    driver_.touchMove({330, 485});
    driver_.touchMove(kOutside);
    driver_.touchMove(kCentre);
    driver_.touchUp(kCentre);
    EXPECT_EQ(button->hooks, (std::vector<S>{S::PRESSED, S::NORMAL, S::PRESSED, S::NORMAL}));

    button->hooks.clear();
    button->setBright(false);
    button->setEnabled(false);
    button->setEnabled(true);
    button->setBright(true);
    // Four setter calls give two hooks. Disabling a button that is already not bright changes no
    // state, and the way back to NORMAL is reported once.
    EXPECT_EQ(button->hooks, (std::vector<S>{S::DISABLED, S::NORMAL}));

    // The hook sees the look the button has just taken.
    button->hooks.clear();
    driver_.touchDown(kCentre);
    EXPECT_TRUE(button->getPressedImage()->isVisible());
    button->setEnabled(false);
    // Disabling goes straight from PRESSED to DISABLED, with no NORMAL in between.
    EXPECT_EQ(button->hooks, (std::vector<S>{S::PRESSED, S::DISABLED}));
    // This button was built without a disabled image, so the normal one is shown, back at its
    // plain size.
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);
    driver_.touchUp(kCentre);
}

TEST_F(ButtonTest, TheZoomOnPressIsASetting) {
    Button* button = addButton();
    driver_.touchDown(kCentre);
    EXPECT_FLOAT_EQ(button->getPressedImage()->getScale(), 1.1f);
    // A new zoom reaches a button that is already pressed at once: 1 + 0.25 = 1.25.
    button->setZoomScale(0.25f);
    EXPECT_FLOAT_EQ(button->getPressedImage()->getScale(), 1.25f);
    button->setZoomScale(0);
    EXPECT_FLOAT_EQ(button->getPressedImage()->getScale(), 1.0f);

    // Not a number, infinite and below zero: each is logged once and leaves the zoom at the 0 set
    // just above.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1,
                         -7};
    for (float scale : bad) {
        SCOPED_TRACE(scale);
        LogCapture logs;
        button->setZoomScale(scale);
        EXPECT_EQ(logs.count("zoom scale"), 1);
        EXPECT_FLOAT_EQ(button->getZoomScale(), 0);
    }
    driver_.touchUp(kCentre);
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(ButtonTest, LeavingTheStageCancelsThePressAndComingBackTakesTouchesAgain) {
    // The button spends time without a parent in this test, so the reference must last across the
    // removals.
    RefPtr<Button> button = addButton();
    driver_.touchDown(kCentre);
    button->removeFromParentAndCleanup(false);
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::CANCELLED}));
    EXPECT_EQ(button->getPressState(), Widget::PressState::NORMAL);
    driver_.touchUp(kCentre);
    EXPECT_TRUE(clicks_.empty());

    // Every round adds the button back, taps it and removes it again. A single click per round
    // also shows that coming back does not register the button twice.
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "removed with clean-up" : "removed without clean-up");
        clicks_.clear();
        scene_->addChild(button.get());
        driver_.tap(kCentre);
        EXPECT_EQ(clicks_.size(), 1u);
        button->removeFromParentAndCleanup(cleanup);
    }
}

TEST_F(ButtonTest, ASecondFingerIsSwallowedButDoesNotPressAgain) {
    addButton();
    driver_.touchDown(kCentre, 0);
    // Finger 1 taps inside the box while finger 0 holds the button. The touch is kept from what
    // lies behind, yet it gives neither an event nor a click.
    driver_.tap({300, 470}, 1);
    EXPECT_EQ(behindBegan_, 0);
    EXPECT_TRUE(clicks_.empty());
    driver_.touchUp(kCentre, 0);
    EXPECT_EQ(clicks_.size(), 1u);
    EXPECT_EQ(events_, (std::vector<Code>{Code::BEGAN, Code::ENDED}));
}

TEST_F(ButtonTest, CallbacksMayRemoveTheButton) {
    Button* button = addButton();
    int clicks = 0;
    button->setTouchCallback([](Ref* sender, Code code) {
        // Removes the button from inside its own callback. The button has to survive until its
        // touch is dealt with, and the click must still arrive.
        if (code == Code::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    button->setClickCallback([&](Ref*) { ++clicks; });
    driver_.tap(kCentre);
    driver_.step();
    EXPECT_EQ(clicks, 1);
    // The button may be destroyed by now, so the check asks the scene and does not touch the
    // pointer.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, ABareButtonTakesTouchesOnceGivenASize) {
    Button* button = Button::create();
    watch(button);
    button->setPosition(kCentre);
    scene_->addChild(button);
    driver_.tap(kCentre);
    EXPECT_TRUE(clicks_.empty());
    button->setContentSize(Size(100, 100));
    // A size of 100 x 100 about (320, 480) starts at (270, 430), so this point is 5 units inside.
    // The first tap missed because the size was zero.
    driver_.tap({275, 435});
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(ButtonTest, DrawsItsImageInItsPlaceWithItsOpacityAndZoom) {
    auto recording = std::make_unique<engine::testing::RecordingRenderer>();
    // The director takes ownership in the next statement, so the bare pointer is fetched first. It
    // stays usable while the director keeps this renderer.
    engine::testing::RecordingRenderer* renderer = recording.get();
    driver_.director()->setRenderer(std::move(recording));
    Button* button = addButton();
    button->setOpacity(100);
    auto* caption = Sprite::create(kDisabled);
    button->addChild(caption);
    driver_.step();
    // The button's own image comes first and the caption second, so a child is drawn over the
    // image.
    ASSERT_EQ(renderer->quads.size(), 2u);
    const Quad& image = renderer->quads[0];
    EXPECT_EQ(image.corners[0], Vec2(220, 452));
    EXPECT_EQ(image.corners[3], Vec2(420, 508));
    EXPECT_EQ(image.color.a, 100);
    EXPECT_EQ(renderer->quads[1].color.a, 100);  // the caption cascades

    driver_.touchDown(kCentre);
    driver_.step();
    // Two quads again, not four: the list holds the latest frame alone.
    ASSERT_EQ(renderer->quads.size(), 2u);
    // The zoom works about the centre: half of 200 times 1.1 is 110, giving 320 - 110 = 210, and
    // half of 56 times 1.1 is 30.8, giving 480 + 30.8 = 510.8. The caption is a child and not part
    // of this check.
    EXPECT_NEAR(renderer->quads[0].corners[0].x, 210, 1e-3);
    EXPECT_NEAR(renderer->quads[0].corners[3].y, 510.8, 1e-3);
    driver_.touchUp(kCentre);
}

}  // namespace
}  // namespace engine::ui
