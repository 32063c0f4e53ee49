/*
 * Adapts one-finger drags, the end of a pinch and the mouse wheel. A one-finger drag is worked out
 * here from the container's place between its bounds and handed back to the engine through
 * takeDragStep and dragBy; other moves go to the engine's handler. The wheel listener is made
 * during initialisation and kept until the destructor.
 */
#include "game/ui/SmartScrollView.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

using engine::Vec2;

SmartScrollView* SmartScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    return engine::createWithInit<SmartScrollView>(&SmartScrollView::initWithViewSize, viewSize, container);
}

SmartScrollView* SmartScrollView::create() {
    return engine::createAutoreleased<SmartScrollView>();
}

bool SmartScrollView::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setMinScale(kMinZoom);
    setMaxScale(kMaxZoom);
    // A second initialisation keeps the listener it finds, so a notch of the wheel is not handled
    // twice.
    if (!wheel_) {
        wheel_ = engine::EventListenerMouse::create();
        wheel_->retain();
        // The callback holds a bare this, which is why the destructor must take the listener out
        // of the dispatcher.
        wheel_->onMouseScroll = [this](engine::EventMouse* event) { onMouseScroll(event); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel_,
                                                                                                      this);
    }
    return true;
}

SmartScrollView::~SmartScrollView() {
    if (!wheel_) return;
    // The director may be gone before the view is; then only the reference is left to give up.
    if (engine::Director::hasInstance())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(wheel_);
    wheel_->release();
}

void SmartScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // The pinch is the engine's.
    if (touches_.size() != 1 || !dragging_) {
        ScrollView::onTouchMoved(touch, event);
        return;
    }
    if (!isVisible() || !holds(touch)) return;
    Vec2 now = touchInView(touch);
    Vec2 step = now - touchPoint_;
    const Vec2 at = container_->getPosition();
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // Tested on the position before the step, so the step that crosses a bound is still full size
    // and damping starts with the next.
    const bool pastSide = at.x < low.x || at.x > high.x;
    const bool pastTopOrBottom = at.y < low.y || at.y > high.y;
    float distance = 0;
    if (direction_ == Direction::HORIZONTAL) {
        // Taken before the damping: past a side, a finger step of 20 is reported as 20 but moves
        // the content by 7.
        distance = step.x;
        if (pastSide) step.x *= kPastBoundDamping;
    } else if (direction_ == Direction::VERTICAL) {
        distance = step.y;
        if (pastTopOrBottom) step.y *= kPastBoundDamping;
    } else {
        distance = step.length();
        // The two axes are tested separately, so past a corner a step of (10, 10) becomes (3.5,
        // 0).
        if (pastTopOrBottom) step.y = 0;
        if (pastSide) step.x *= kPastBoundDamping;
    }
    if (!takeDragStep(now, distance, step)) return;
    dragBy(step);
}

void SmartScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // A pinch glides on too (with the last drag's step, if any), which settles the content.
    if (isVisible() && holds(touch) && touches_.size() == 2 && !dragging_) startGlide();
    ScrollView::onTouchEnded(touch, event);
}

void SmartScrollView::onMouseScroll(engine::EventMouse* event) {
    if (!isVisible() || !hitTest(event->getLocation())) return;
    // Stopped only after the hit test, so a wheel turned elsewhere still reaches other listeners.
    event->stopPropagation();
    // Notches multiply: two ask for 1.21 times the zoom, and one each way cancel out.
    setZoomScale(getZoomScale() * std::pow(kWheelZoom, event->getScrollY()),
                 convertToNodeSpace(event->getLocation()));
    relocateContainer(false);
}
