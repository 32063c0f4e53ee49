/*
 * Checks a scroll view that also zooms: its offset bounds at different scales, pinching, damped
 * dragging beyond a bound, the distance a touch needs before it scrolls, and the mouse wheel. The
 * fixture places the view in a running scene with the content well inside its bounds, and its
 * helpers move two fingers symmetrically about a point. The zoom tests note which content point
 * lies under the fingers or cursor beforehand and check that it is still there afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "game/ui/SmartScrollView.h"

using engine::Size;
using engine::Vec2;
using engine::testing::Finger;
using Direction = engine::ScrollView::Direction;

namespace {

constexpr float kFrame = 1.0f / 60;

// A 300 x 400 view at (100, 200) scrolling both ways over its own container of 1000 x 2000, the
// offset at (-300, -800), well inside the bounds; behind it the scene counts the wheel notches
// that reach it.
class SmartScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        driver_.runScene(scene_);
        auto* wheel = engine::EventListenerMouse::create();
        wheel->onMouseScroll = [this](engine::EventMouse*) { ++wheelBehind_; };
        // Tied to the scene, which lies behind the view, so it counts only the wheel events the
        // view lets through.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel,
                                                                                                      scene_);
        view_ = SmartScrollView::create(Size(300, 400), nullptr);
        view_->setPosition(100, 200);
        // At scale 1 the offset may run from (-700, -1600), the view's size less the content's, up
        // to (0, 0).
        view_->setContentSize(Size(1000, 2000));
        view_->setContentOffset(Vec2(-300, -800));
        scene_->addChild(view_);
    }

    void step(int frames = 1) { driver_.step(frames, kFrame); }
    Vec2 offset() const { return view_->getContentOffset(); }
    // Where a point of the container is on screen.
    Vec2 onScreen(Vec2 inContainer) const { return view_->getContainer()->convertToWorldSpace(inContainer); }
    // The limits are asked for anew on each call because they change with the container's scale.
    bool insideBounds() const {
        Vec2 low = view_->minContainerOffset(), high = view_->maxContainerOffset();
        return offset().x >= low.x && offset().x <= high.x && offset().y >= low.y && offset().y <= high.y;
    }
    // Two fingers about a centre, `from` apart, spread to `to` apart in one move, both at once.
    void pinch(Vec2 centre, float from, float to) {
        // The midpoint stays at the centre through the whole move, so any shift of the content
        // comes from the zoom and not from panning.
        driver_.touchesDown({{0, centre - Vec2(from / 2, 0)}, {1, centre + Vec2(from / 2, 0)}});
        driver_.touchesMove({{0, centre - Vec2(to / 2, 0)}, {1, centre + Vec2(to / 2, 0)}});
    }
    void lift(Vec2 centre, float apart) {
        // The distance has to be the one the pinch ended at, so that the fingers are lifted where
        // they are.
        driver_.touchesUp({{0, centre - Vec2(apart / 2, 0)}, {1, centre + Vec2(apart / 2, 0)}});
    }

    engine::testing::Driver driver_;
    engine::Scene* scene_ = nullptr;
    SmartScrollView* view_ = nullptr;
    int wheelBehind_ = 0;
};

TEST_F(SmartScrollViewTest, StartsAsTheEngineViewThatZoomsFromHalfToOneAndAHalf) {
    auto* plain = SmartScrollView::create();
    EXPECT_EQ(plain->getViewSize(), Size(200, 200));
    EXPECT_EQ(plain->getDirection(), Direction::BOTH);
    EXPECT_TRUE(plain->isBounceable());
    EXPECT_TRUE(plain->isClippingToBounds());
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_EQ(plain->getDelegate(), nullptr);
    // Requests outside 0.5 to 1.5 are held at the nearer limit, and 1.2 passes unchanged.
    for (auto [asked, held] : {std::pair{3.0f, 1.5f}, {0.1f, 0.5f}, {1.2f, 1.2f}}) {
        plain->setZoomScale(asked);
        EXPECT_FLOAT_EQ(plain->getZoomScale(), held) << asked;
    }
}

TEST_F(SmartScrollViewTest, TheBoundsWidenWithTheContainersGrowthAboutItsOwnPivot) {
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view_->minContainerOffset(), Vec2(300 - 1000, 400 - 2000));
    // A layer is placed by its corner and grows about its centre: 400 wide at 1.5 reaches 100 left.
    auto* layer = engine::Layer::create();
    layer->setContentSize(Size(400, 600));
    auto* centred = SmartScrollView::create(Size(300, 400), layer);
    // At 1.5 the layer measures 600 x 900. The extra 200 x 300 is shared between opposite sides,
    // which moves both bounds by (100, 150): the maximum becomes (100, 150) and the minimum (-200,
    // -350).
    centred->getContainer()->setScale(1.5f);
    EXPECT_EQ(centred->maxContainerOffset(), Vec2(100, 150));
    EXPECT_EQ(centred->minContainerOffset(), Vec2(300 - 600 + 100, 400 - 900 + 150));
    // The view's own container grows from its corner: the bounds keep the corner covering the view.
    view_->getContainer()->setScale(1.5f);
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view_->minContainerOffset(), Vec2(300 - 1500, 400 - 3000));
}

TEST_F(SmartScrollViewTest, APinchZoomsWithinTheLimitsAboutThePointBetweenTheFingers) {
    // The middle of the view, which spans 100 to 400 across and 200 to 600 up.
    const Vec2 centre(250, 400);
    struct Case {
        float to;  // the fingers start 100 apart
        float zoom;
    };
    // The zoom is the ratio of the finger distances: 150 / 100 gives 1.5 and 80 / 100 gives 0.8.
    // The ratios 3 and 0.3 are held at 1.5 and 0.5.
    for (const Case& c : {Case{150, 1.5f}, Case{80, 0.8f}, Case{300, 1.5f}, Case{30, 0.5f}}) {
        // The cases share one view, so scale and offset both go back to their starting values.
        view_->getContainer()->setScale(1);
        view_->setContentOffset(Vec2(-300, -800));
        // Taken in the container's own coordinates before the pinch; the same point must be under
        // the centre afterwards, even when the zoom was held at a limit.
        const Vec2 under = view_->getContainer()->convertToNodeSpace(centre);
        pinch(centre, 100, c.to);
        EXPECT_FLOAT_EQ(view_->getZoomScale(), c.zoom) << c.to;
        EXPECT_NEAR(onScreen(under).x, centre.x, 1e-3) << c.to;
        EXPECT_NEAR(onScreen(under).y, centre.y, 1e-3) << c.to;
        EXPECT_FALSE(view_->isDragging()) << c.to;
        lift(centre, c.to);
        step(30);
        EXPECT_TRUE(insideBounds()) << c.to;
    }
}

TEST_F(SmartScrollViewTest, AnEndedPinchGlidesAndSettlesTheContentInsideItsBounds) {
    view_->setContentOffset(Vec2(0, 0));
    const Vec2 centre(250, 400);  // the middle of the view
    pinch(centre, 200, 100);
    ASSERT_FLOAT_EQ(view_->getZoomScale(), 0.5f);
    // The centre is (150, 200) inside the view and lies over the same content point. At half scale
    // that point is only (75, 100) from the corner, so the corner moves to (75, 100), past the
    // maximum of (0, 0).
    EXPECT_EQ(offset(), Vec2(75, 100)) << "zoomed out about the middle, the corner has left the view's";
    // Lifting the first of the two fingers already schedules the glide that brings the content
    // back.
    driver_.touchUp(centre + Vec2(50, 0), 1);
    EXPECT_TRUE(view_->isScheduled(engine::ScrollView::kGlideKey)) << "one finger of the pinch lifted";
    driver_.touchUp(centre - Vec2(50, 0), 0);
    step(12);
    EXPECT_EQ(offset(), Vec2(0, 0));
    // The glide has to unschedule itself once the content has settled.
    EXPECT_FALSE(view_->isScheduled(engine::ScrollView::kGlideKey));
}

TEST_F(SmartScrollViewTest, PastABoundADragIsDampedAlongThatAxis) {
    struct Case {
        const char* name;
        Direction direction;
        Vec2 start;
        Vec2 moved;  // by a finger step of (20, -30)
    };
    // The bounds run from (-700, -1600) to (0, 0). Past a side, the step of 20 shrinks to 7, a
    // factor of 0.35. Past the top or bottom, a vertical view moves by 10.5 instead of 30, while a
    // view scrolling both ways does not move vertically at all. Being out on an axis the view does
    // not scroll changes nothing.
    const Case cases[] = {
        {"inside", Direction::BOTH, {-300, -800}, {20, -30}},
        {"past the top", Direction::BOTH, {-300, 50}, {20, 0}},
        {"past the bottom", Direction::BOTH, {-300, -1700}, {20, 0}},
        {"past a side", Direction::BOTH, {50, -800}, {7, -30}},
        {"past a corner", Direction::BOTH, {-750, 50}, {7, 0}},
        {"horizontal, past a side", Direction::HORIZONTAL, {50, -800}, {7, 0}},
        {"horizontal, past the top", Direction::HORIZONTAL, {-300, 50}, {20, 0}},
        {"vertical, past the bottom", Direction::VERTICAL, {-300, -1700}, {0, -10.5f}},
        {"vertical, past a side", Direction::VERTICAL, {50, -800}, {0, -30}},
    };
    for (const Case& c : cases) {
        view_->setDirection(c.direction);
        view_->setContentOffset(c.start);
        driver_.touchDown(Vec2(250, 400));
        // The move is 12 points along each axis, more than the 7 point allowance, so it also
        // counts for a view that scrolls one way only.
        driver_.touchMove(Vec2(262, 412));  // arms the drag whatever the direction
        ASSERT_EQ(offset(), c.start) << c.name << ": the move that arms the drag steps nothing";
        driver_.touchMove(Vec2(282, 382));
        EXPECT_NEAR(offset().x - c.start.x, c.moved.x, 1e-3) << c.name;
        EXPECT_NEAR(offset().y - c.start.y, c.moved.y, 1e-3) << c.name;
        // Ends the touch so that the next case begins with a new one.
        driver_.touchCancel(Vec2(282, 382));
    }
}

TEST_F(SmartScrollViewTest, AFirstMoveUnderTheTapAllowanceDoesNotScrollThenEveryMoveDoes) {
    driver_.touchDown(Vec2(250, 400));
    driver_.touchMove(Vec2(254, 395));  // 6.4 points, under 7/160 inch at 160 dpi
    EXPECT_EQ(offset(), Vec2(-300, -800));
    EXPECT_FALSE(view_->isTouchMoved());
    // Now 15 points below the start, so the drag is armed, but this move itself does not scroll;
    // the next step of (1, -1) is the first to be applied.
    driver_.touchMove(Vec2(254, 385));
    EXPECT_TRUE(view_->isTouchMoved());
    driver_.touchMove(Vec2(255, 384));
    EXPECT_EQ(offset(), Vec2(-299, -801));
    driver_.touchMove(Vec2(600, 384));  // off the view, still dragging
    // The step is 345 points, from -299 to 46. It is applied in full although it ends past the
    // bound of 0, because the content was still inside when the step began.
    EXPECT_EQ(offset(), Vec2(46, -801));
    driver_.touchUp(Vec2(600, 384));
}

TEST_F(SmartScrollViewTest, TheWheelZoomsAboutTheCursorOverTheViewOnly) {
    const Vec2 cursor(150, 250);
    const Vec2 under = view_->getContainer()->convertToNodeSpace(cursor);
    driver_.scrollWheel(cursor, 2);
    // Each notch multiplies the scale by 1.1, so two give 1.21.
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.1f * 1.1f);
    EXPECT_NEAR(onScreen(under).x, cursor.x, 1e-3);
    EXPECT_NEAR(onScreen(under).y, cursor.y, 1e-3);
    EXPECT_EQ(wheelBehind_, 0) << "the view took it";
    // Ten more notches would go far beyond the limit, so the scale is held at 1.5.
    driver_.scrollWheel(cursor, 10);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.5f);

    // Zoomed out about its corner the content would leave the view's corner bare: it is put back.
    view_->setContentOffset(Vec2(0, 0));
    // The cursor is close to the view's upper right corner, so zooming out about it would draw the
    // content's lower left corner into the view. The correction is immediate, as no frame is
    // stepped before the check.
    driver_.scrollWheel(Vec2(390, 590), -20);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 0.5f);
    EXPECT_TRUE(insideBounds());

    // The view begins at x 100, so this notch falls to its left.
    driver_.scrollWheel(Vec2(50, 250), 1);
    view_->setVisible(false);
    driver_.scrollWheel(cursor, 1);
    // Both notches would zoom in, so a view that had taken either of them would be above 0.5.
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 0.5f);
    EXPECT_EQ(wheelBehind_, 2) << "beside the view and over the hidden view";
}

}  // namespace
