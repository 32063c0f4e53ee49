/*
 * Drives a scroll view with simulated fingers and fixed frames and checks where its container ends
 * up. A touch passes from the driver to the view, and a listener on the scene behind counts those
 * the view lets through. While a finger is down each move shifts the offset directly; after the
 * release, gliding, relocation and animated offsets advance only when a test steps frames. The
 * counting delegate shows how often the view reported a scroll or a zoom.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/scrollview/ScrollView.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;

namespace {

// Tests count frames at this length: an animation of 0.15 s takes nine.
constexpr float kFrame = 1.0f / 60;

struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// A 300 x 400 view at (100, 200) over a 1000 x 2000 container, vertical unless a test says
// otherwise, with a listener behind it that records the touches it still gets.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        driver_.runScene(scene_);
        auto* behind = EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++behindBegan_;
            return true;
        };
        // Registered on the scene, whose child the view is, so the view is asked first.
        // behindBegan_ therefore counts only touches the view did not swallow.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(behind, scene_);
        view_ = ScrollView::create(Size(300, 400));
        view_->setPosition(100, 200);
        view_->setContentSize(Size(1000, 2000));
        view_->setDirection(ScrollView::Direction::VERTICAL);
        view_->setDelegate(&delegate_);
        scene_->addChild(view_);
    }

    Vec2 offset() const { return view_->getContentOffset(); }
    void step(int frames = 1) { driver_.step(frames, kFrame); }
    // A drag of the finger from a point inside the view, one move a frame.
    void drag(Vec2 from, const std::vector<Vec2>& moves) {
        // Moves are relative to the finger's last position, and each is followed by a frame. No
        // frame follows the lift, so the caller's next step is the first one of the glide.
        driver_.touchDown(from);
        Vec2 at = from;
        for (Vec2 move : moves) {
            at += move;
            driver_.touchMove(at);
            step();
        }
        driver_.touchUp(at);
    }

    Driver driver_;
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    CountingDelegate delegate_;
    int behindBegan_ = 0;
};

TEST_F(ScrollViewTest, StartsAsTheEngineViewAndBoundsFollowTheContainer) {
    auto* plain = ScrollView::create();
    EXPECT_EQ(plain->getViewSize(), Size(200, 200));
    EXPECT_EQ(plain->getDirection(), ScrollView::Direction::BOTH);
    EXPECT_TRUE(plain->isBounceable());
    EXPECT_TRUE(plain->isClippingToBounds());
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_EQ(plain->getDelegate(), nullptr);
    EXPECT_EQ(plain->getContentOffset(), Vec2::ZERO);
    EXPECT_EQ(plain->getContainer()->getAnchorPoint(), Vec2::ZERO);

    EXPECT_EQ(view_->getContentSize(), Size(1000, 2000));
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    // The minimum is the view's size less the container's, (-700, -1600): there the container's
    // far corner meets the view's far corner.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(300 - 1000, 400 - 2000));
    view_->getContainer()->setScale(2);
    EXPECT_EQ(view_->minContainerOffset(), Vec2(300 - 2000, 400 - 4000));
    view_->getContainer()->setScale(1);
    // An anchor inside the container shifts both bounds by the anchor's distance from the corner,
    // here half of 1000 x 2000.
    view_->getContainer()->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(500, 1000));
    EXPECT_EQ(view_->minContainerOffset(), Vec2(300 - 500, 400 - 1000));

    // A layer is placed by the corner of its unscaled box and grows about its centre: zoomed, the
    // bounds widen on each side by half the growth.
    auto* layer = Layer::create();
    layer->setContentSize(Size(400, 600));
    auto* centred = ScrollView::create(Size(300, 400), layer);
    EXPECT_EQ(centred->maxContainerOffset(), Vec2(0, 0));
    layer->setScale(1.5f);
    // 400 x 600 at 1.5 becomes 600 x 900, which is 200 x 300 larger. Half of that, (100, 150), is
    // added to both bounds, so the minimum is (-200, -350).
    EXPECT_EQ(centred->maxContainerOffset(), Vec2(100, 150));
    EXPECT_EQ(centred->minContainerOffset(), Vec2(300 - 600 + 100, 400 - 900 + 150));
}

TEST_F(ScrollViewTest, AnOffsetWithoutAnimationIsHeldInsideOnlyWithBounceOff) {
    struct Case {
        bool bounce;
        Vec2 asked;
        Vec2 held;
    };
    // The bounds are -700 to 0 across and -1600 to 0 down, and each axis is held by itself. The
    // last case lies inside both and comes back unchanged even with bounce off.
    for (const Case& c : {Case{true, {50, -1700}, {50, -1700}}, Case{false, {50, -1700}, {0, -1600}},
                          Case{false, {-800, 30}, {-700, 0}}, Case{false, {-10, -20}, {-10, -20}}}) {
        view_->setBounceable(c.bounce);
        int before = delegate_.scrolls;
        view_->setContentOffset(c.asked);
        EXPECT_EQ(offset(), c.held) << c.bounce << " " << c.asked.x << "," << c.asked.y;
        // One report for each call, whether or not the offset had to be held.
        EXPECT_EQ(delegate_.scrolls, before + 1);
    }
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesInBounceDurationTellingTheDelegateOnTheWay) {
    view_->setBounceable(false);
    view_->setContentOffset(Vec2(0, -1600), true);
    EXPECT_EQ(offset(), Vec2::ZERO) << "the move starts with the next frame";
    step(9);
    EXPECT_EQ(offset(), Vec2(0, -1600)) << "0.15 s is nine frames";
    // Kept so that three more frames can show that the reports have stopped, not just the
    // movement.
    int told = delegate_.scrolls;
    EXPECT_GE(told, 9);
    step(3);
    EXPECT_EQ(delegate_.scrolls, told) << "the animation's own scheduling has ended";

    // Animated, bounce off does not hold the target inside: relocation brings it back.
    view_->setBounceable(true);
    view_->setContentOffset(Vec2(0, 300), true);
    // Nine frames for the move and one to spare.
    step(10);
    EXPECT_EQ(offset(), Vec2(0, 300));
    // The upper bound is 0, so an offset of 300 is brought back to it, again over nine frames.
    view_->relocateContainer(true);
    step(10);
    EXPECT_EQ(offset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerAlongItsDirectionAfterTheTapAllowance) {
    driver_.touchDown(Vec2(250, 400));
    EXPECT_TRUE(view_->isDragging());
    // Moved by (2, -6), about 6.3 points, which is still under the allowance of 7.
    driver_.touchMove(Vec2(252, 394));
    EXPECT_EQ(offset(), Vec2::ZERO) << "6 points is less than 7/160 inch at 160 dpi";
    EXPECT_FALSE(view_->isTouchMoved());
    driver_.touchMove(Vec2(260, 380));
    EXPECT_EQ(offset(), Vec2::ZERO) << "the first accepted move only arms the drag";
    EXPECT_TRUE(view_->isTouchMoved());
    // Measured from the last position, (260, 380), not from where the finger went down: the move
    // is (40, -50), and only its y counts.
    driver_.touchMove(Vec2(300, 330));
    EXPECT_EQ(offset(), Vec2(0, -50)) << "vertical: the finger's x is dropped";
    EXPECT_EQ(view_->getScrollDistance(), Vec2(0, -50));
    // No frame is stepped before the next touch, so the second half of the test goes on from (0,
    // -50).
    driver_.touchCancel(Vec2(300, 330));
    EXPECT_FALSE(view_->isDragging());
    EXPECT_EQ(behindBegan_, 0) << "the view swallows what it claims";

    view_->setDirection(ScrollView::Direction::BOTH);
    driver_.touchDown(Vec2(250, 400));
    driver_.touchMove(Vec2(250, 380));
    // The move to (250, 380) armed the drag, so this one adds (-20, -10) to (0, -50).
    driver_.touchMove(Vec2(230, 370));
    EXPECT_EQ(offset(), Vec2(-20, -60));
    driver_.touchCancel(Vec2(230, 370));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewHiddenOrSwitchedOffPassThrough) {
    driver_.tap(Vec2(50, 400));
    EXPECT_EQ(behindBegan_, 1) << "left of the view";
    view_->setVisible(false);
    driver_.tap(Vec2(250, 400));
    EXPECT_EQ(behindBegan_, 2);
    view_->setVisible(true);
    driver_.touchDown(Vec2(250, 400));
    // The view claimed this touch, so the listener behind never counts it. Only the tap made while
    // touches are off raises the count to 3.
    view_->setTouchEnabled(false);
    EXPECT_FALSE(view_->isDragging()) << "switching off drops the touch in progress";
    EXPECT_FALSE(view_->isTouchEnabled());
    driver_.touchUp(Vec2(250, 400));
    driver_.tap(Vec2(250, 400));
    EXPECT_EQ(behindBegan_, 3);
    view_->setTouchEnabled(true);
    driver_.tap(Vec2(250, 400));
    EXPECT_EQ(behindBegan_, 3);
}

TEST_F(ScrollViewTest, AViewSquashedToNothingTakesNoTouch) {
    // Squashed about its centre, the whole view lands on (250, 400).
    view_->setScale(0);
    // Aimed at the one point the collapsed view still covers, where a careless hit test could
    // still report a hit.
    driver_.tap(Vec2(250, 400));
    EXPECT_EQ(behindBegan_, 1);
    view_->setScale(1);
    driver_.tap(Vec2(250, 400));
    EXPECT_EQ(behindBegan_, 1);
}

TEST_F(ScrollViewTest, AFingerLostWhileCoveredOrHiddenLeavesNothingBehind) {
    // lose takes the view out of reach while the finger is down, the finger then lifts unseen by
    // it, and regain brings the view back. The cases share one view, so whatever a round leaves
    // behind would disturb the next.
    struct Case {
        const char* name;
        bool movedFirst;
        std::function<void()> lose, regain;  // the finger lifts in between
    };
    auto push = [this] {
        driver_.director()->pushScene(Scene::create());
        step();
    };
    auto pop = [this] {
        driver_.director()->popScene();
        step();
    };
    const Case cases[] = {
        {"scene covered", false, push, pop},
        {"scene covered after a drag", true, push, pop},
        {"view hidden after a drag", true, [this] { view_->setVisible(false); },
         [this] { view_->setVisible(true); }},
    };
    view_->setMinScale(0.5f);
    view_->setMaxScale(1.5f);
    for (const Case& c : cases) {
        driver_.touchDown(Vec2(250, 400));
        if (c.movedFirst) {
            // The first move arms the drag and the second moves the container, so the finger is
            // lost in the middle of a real drag.
            driver_.touchMove(Vec2(250, 350));
            driver_.touchMove(Vec2(250, 300));
        }
        c.lose();
        driver_.touchUp(Vec2(250, 300));
        c.regain();
        EXPECT_FALSE(view_->isDragging()) << c.name;

        view_->setContentOffset(Vec2(0, -800));
        // Four moves of 50, of which the first only arms: -800 + 150 = -650. A finger still
        // remembered from before would turn this one into a pinch.
        drag(Vec2(250, 300), {{0, 50}, {0, 50}, {0, 50}, {0, 50}});
        EXPECT_EQ(offset(), Vec2(0, -650)) << c.name << ": the first move only arms the drag";
        // The release started a glide, which would otherwise move the container during the frames
        // stepped in the next round.
        view_->unschedule(ScrollView::kGlideKey);

        driver_.touchDown(Vec2(200, 400), 1);
        driver_.touchDown(Vec2(300, 400), 2);
        EXPECT_FALSE(view_->isDragging()) << c.name << ": two fingers pinch";
        // The fingers go from 100 to 150 points apart, a zoom of 1.5. That holds only if the view
        // counts these two fingers and no third.
        driver_.touchMove(Vec2(350, 400), 2);
        EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.5f) << c.name;
        driver_.touchUp(Vec2(350, 400), 2);
        driver_.touchUp(Vec2(200, 400), 1);
        // Zoom is left at 1.5 by the pinch, and the next round's numbers assume a scale of 1.
        view_->getContainer()->setScale(1);
    }
}

TEST_F(ScrollViewTest, AReleaseGlidesSlowingEachFrameAndStopsWhenSlow) {
    view_->setContentOffset(Vec2(0, -800));
    // The move of 10 arms the drag and the move of 20 shifts the container from -800 to -780. That
    // last step of 20 is the speed the glide starts with.
    drag(Vec2(250, 300), {{0, 10}, {0, 20}});
    EXPECT_EQ(offset(), Vec2(0, -780));
    step();
    EXPECT_EQ(offset(), Vec2(0, -760)) << "the first glide frame repeats the last step";
    step();
    EXPECT_NEAR(offset().y, -760 + 19, 1e-3) << "then 95 % of it";
    step(200);
    // 20 x (1 + 0.95 + ...) until the step is at most 1 point: about 20 / 0.05 = 400 in all.
    EXPECT_NEAR(offset().y, -800 + 20 + 20 * (1 - std::pow(0.95f, 60)) / 0.05f, 2.0);
    EXPECT_FALSE(view_->isScheduled(ScrollView::kGlideKey));
}

TEST_F(ScrollViewTest, AGlidePastTheBoundsStopsThereAndRelocatesInside) {
    view_->setContentOffset(Vec2(0, -1550));
    // The drag ends at -1590, ten short of the bound at -1600, so the first glide step of 40
    // already passes it. Thirty frames leave time for the nine of the relocation.
    drag(Vec2(250, 500), {{0, -10}, {0, -40}});
    step(30);
    EXPECT_EQ(offset(), Vec2(0, -1600)) << "the glide reached the bounce inset and came back";
    EXPECT_FALSE(view_->isScheduled(ScrollView::kGlideKey));

    view_->setBounceable(false);
    view_->setContentOffset(Vec2(0, -1550));
    drag(Vec2(250, 500), {{0, -10}, {0, -40}});
    step(30);
    EXPECT_EQ(offset(), Vec2(0, -1600)) << "bounce off: held at the bound";
}

TEST_F(ScrollViewTest, APinchZoomsWithinTheLimitsAndTellsTheDelegate) {
    view_->setDirection(ScrollView::Direction::BOTH);
    view_->setMinScale(0.5f);
    view_->setMaxScale(1.5f);
    // Both fingers must be down before either moves; they start 100 points apart, and the zoom is
    // judged by that distance.
    driver_.touchDown(Vec2(200, 400), 0);
    driver_.touchDown(Vec2(300, 400), 1);
    EXPECT_FALSE(view_->isDragging()) << "two fingers pinch";
    // 150 points against 100 gives 1.5, just at the maximum, and this single move tells the
    // delegate once.
    driver_.touchMove(Vec2(350, 400), 1);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.5f);
    EXPECT_EQ(delegate_.zooms, 1);
    // 800 points apart would ask for far more than the limit allows.
    driver_.touchMove(Vec2(1000, 400), 1);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.5f) << "held at the maximum";
    driver_.touchMove(Vec2(220, 400), 1);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 0.5f) << "a fifth of the length, held at the minimum";
    driver_.touchUp(Vec2(220, 400), 1);
    driver_.touchUp(Vec2(200, 400), 0);
}

// Records the clip calls and the quads between them.
struct ClipRecorder : NullRenderer {
    void beginClipMask(float, bool inverted) override {
        calls.push_back(inverted ? "mask inverted" : "mask");
        // Quads drawn from here until the content begins shape the mask; the flag tells drawQuad
        // to keep them.
        masking = true;
    }
    void beginClipContent() override {
        calls.push_back("content");
        masking = false;
    }
    void endClip() override { calls.push_back("end"); }
    void drawQuad(const Quad& quad) override {
        if (masking) mask.push_back(quad);
        // Passed on in either phase, so the base class sees the same quads as without the
        // recorder.
        NullRenderer::drawQuad(quad);
    }
    std::vector<std::string> calls;
    std::vector<Quad> mask;
    bool masking = false;
};

TEST_F(ScrollViewTest, ClipsItsContentToTheViewRectangleUnlessSwitchedOff) {
    auto owned = std::make_unique<ClipRecorder>();
    // The director owns the recorder from the next line on, and this pointer is how the test still
    // reads it.
    ClipRecorder* renderer = owned.get();
    Director::getInstance()->setRenderer(std::move(owned));
    step();
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"mask", "content", "end"}));
    ASSERT_EQ(renderer->mask.size(), 1u);
    // Corners 0 and 3 lie opposite each other: (100, 200), and that plus the view's size of 300 x
    // 400, which is (400, 600).
    EXPECT_EQ(renderer->mask[0].corners[0], Vec2(100, 200));
    EXPECT_EQ(renderer->mask[0].corners[3], Vec2(400, 600));
    EXPECT_EQ(view_->getViewRect(), Rect(100, 200, 300, 400));

    // The recorder adds to its list frame after frame, so the first frame's calls must go before
    // the unclipped one is judged.
    renderer->calls.clear();
    view_->setClippingToBounds(false);
    step();
    EXPECT_TRUE(renderer->calls.empty());
}

}  // namespace
