/*
 * Carries a press from touch events to callbacks. Being on stage with touches enabled registers a
 * listener, whose handlers track one finger and the highlight, refresh the press state and report
 * to the touch callback. The press state is not set directly but worked out from the enabled,
 * bright and highlighted flags. Members are updated before any hook or callback runs, since these
 * may call back into the widget.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

namespace engine::ui {
namespace {

// A node's visible flag speaks only for itself, so one hidden ancestor is enough to fail.
bool shownWithParents(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Widget::Widget() : parts_(Node::create()) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    parts_->setCascadeColorEnabled(true);
    parts_->setCascadeOpacityEnabled(true);
}

// The listener's functions hold a plain `this`, so it must not stay registered after the widget is
// gone. Without a director there is no dispatcher to remove it from.
Widget::~Widget() {
    if (listener_ && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The flag is already off here, so a dropped press goes straight to DISABLED without passing
    // through NORMAL. The refresh below serves the case where no press was in progress.
    if (!enabled) dropTouch();
    refreshPressState();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshPressState();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!enabled) dropTouch();
    // Off stage only the flag changes, and onEnter registers the listener later.
    if (isRunning()) listen(enabled);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget without a picture (size 0) takes nothing, not even a tap on its one point.
    const Size& size = getContentSize();
    return size.width > 0 && size.height > 0 && Node::hitTest(worldPoint);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) listen(true);
}

void Widget::onExit() {
    // Comes first so that CANCELLED is reported while the widget is still on stage.
    dropTouch();
    listen(false);
    Node::onExit();
}

void Widget::draw(Renderer& renderer, const AffineTransform& transform) {
    parts_->visit(renderer, transform);
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // The parts node is not among the children, so the cascade does not reach it and the value is
    // handed on here, once the base class has worked it out.
    if (parts_) parts_->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (parts_) parts_->updateDisplayedColor(getDisplayedColor());
}

void Widget::listen(bool on) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (listener_) {
        dispatcher->removeEventListener(listener_.get());
        listener_.reset();
    }
    if (!on) return;
    // A fresh listener each time: one removed during a dispatch stays in the dispatcher's list
    // until the dispatch ends, and must not be registered a second time.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// Asked again on each move and on lifting, so a widget hidden in mid-press loses its highlight,
// and a lift inside its box then counts as cancelled.
bool Widget::takesTouchAt(const Vec2& worldPoint) const {
    return isRunning() && enabled_ && touchEnabled_ && shownWithParents(this) && hitTest(worldPoint);
}

bool Widget::touchBegan(Touch* touch) {
    if (!takesTouchAt(touch->getLocation())) return false;
    // Another finger on a widget already pressed is swallowed all the same, so that nothing
    // behind a touch blocker sees it, but it does not press the widget again.
    if (touch_) return true;
    // A hook or callback may release the last other reference; this one keeps the widget alive
    // until the handler returns.
    RefPtr<Widget> hold(this);
    touch_ = touch;
    highlighted_ = true;
    refreshPressState();
    report(EventTouch::EventCode::BEGAN);
    return true;
}

void Widget::touchMoved(Touch* touch) {
    // Turns away other fingers as well as a finger whose press was already dropped, as `touch_` is
    // null by then.
    if (touch != touch_) return;
    RefPtr<Widget> hold(this);
    highlighted_ = takesTouchAt(touch->getLocation());
    refreshPressState();
    report(EventTouch::EventCode::MOVED);
}

void Widget::touchEnded(Touch* touch) {
    if (touch != touch_) return;
    RefPtr<Widget> hold(this);
    const bool inside = takesTouchAt(touch->getLocation());
    // Cleared before anything is called, so a callback that disables the widget finds no press to
    // drop and no CANCELLED follows the ENDED.
    touch_ = nullptr;
    highlighted_ = false;
    refreshPressState();
    report(inside ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED);
    // Read after the report, so the touch callback can still set or remove the click callback for
    // this very click.
    if (inside && clickCallback_) {
        // Copied: the callback may replace itself.
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

void Widget::touchCancelled(Touch* touch) {
    if (touch == touch_) dropTouch();
}

void Widget::dropTouch() {
    if (!touch_) return;
    RefPtr<Widget> hold(this);
    touch_ = nullptr;
    highlighted_ = false;
    refreshPressState();
    report(EventTouch::EventCode::CANCELLED);
}

void Widget::refreshPressState() {
    // DISABLED wins over a press: a widget that is enabled but not bright can be highlighted and
    // clicked without its pressed hook running.
    const PressState state = !enabled_ || !bright_ ? PressState::DISABLED
                             : highlighted_        ? PressState::PRESSED
                                                   : PressState::NORMAL;
    // Each move of the finger comes through here, and this keeps the hooks to real changes.
    if (state == pressState_) return;
    // Stored before the hook runs, because overrides read it through getPressState().
    pressState_ = state;
    switch (state) {
        case PressState::NORMAL:
            onPressStateChangedToNormal();
            break;
        case PressState::PRESSED:
            onPressStateChangedToPressed();
            break;
        case PressState::DISABLED:
            onPressStateChangedToDisabled();
            break;
    }
}

void Widget::report(EventTouch::EventCode code) {
    if (!touchCallback_) return;
    // A copy is called, since a callback that replaces itself would otherwise destroy the function
    // while it runs.
    TouchCallback callback = touchCallback_;
    callback(this, code);
}

}  // namespace engine::ui
