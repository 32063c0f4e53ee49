/*
 * Maps window pixels to design coordinates and turns raw input into events for the director's
 * dispatcher. updateScale derives the scales, the design size and the viewport from the frame
 * size, the requested design size and the policy, and runs again when any of these is set. Touch
 * input passes through frameToView and is matched by id in touches_, which holds a reference to
 * each finger from its begin to its end or cancel.
 */
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

namespace engine {
namespace {
SurfaceAttributes g_surface;
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    g_surface = attributes;
}
SurfaceAttributes View::getSurfaceAttributes() {
    return g_surface;
}

void View::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    requestedDesign_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // Starts from the requested size each time, because the fixed policies below change
    // designSize_ and a second resize must not build on the first.
    designSize_ = requestedDesign_;
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NO_BORDER:
            // The larger scale fills the frame and crops. For a 960x640 design in a 1920x1080
            // frame the scales are 2 and 1.6875; using 2 makes the picture 1280 high, so the
            // viewport starts at y = -100.
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller scale shows everything and leaves bars. In the same case 1.6875 gives a
            // width of 1620 and a viewport starting at x = 150.
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            // The height is kept and the width follows the frame: 1920 / 1.6875 rounds up to 1138,
            // so no gap is left at the edge.
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    // Only this policy crops, so only here is the visible part smaller than the design: 960x540 of
    // the 960x640 above, with its origin at y = 50.
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    }
    return designSize_;
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        return {(designSize_.width - frameSize_.width / scaleX_) / 2,
                (designSize_.height - frameSize_.height / scaleY_) / 2};
    }
    return Vec2::ZERO;
}

Vec2 View::frameToView(const Vec2& p) const {
    // The viewport's corner is taken off first, so pixels in a bar give points outside the design.
    // In the cropped case the frame's centre 960,540 gives 480,320, the design's centre.
    return {(p.x - viewport_.origin.x) / scaleX_, (p.y - viewport_.origin.y) / scaleY_};
}

Vec2 View::viewToFrame(const Vec2& p) const {
    return {p.x * scaleX_ + viewport_.origin.x, p.y * scaleY_ + viewport_.origin.y};
}

void View::handleTouchBegan(int id, const Vec2& framePixel) {
    handleTouchesBegan({{id, framePixel}});
}

void View::handleTouchMoved(int id, const Vec2& framePixel) {
    handleTouchesMoved({{id, framePixel}});
}

void View::handleTouchEnded(int id, const Vec2& framePixel) {
    finishTouches({{id, framePixel}}, false);
}

void View::handleTouchCancelled(int id, const Vec2& framePixel) {
    finishTouches({{id, framePixel}}, true);
}

void View::handleTouchesBegan(const std::vector<TouchInput>& inputs) {
    std::vector<Touch*> began;
    for (const TouchInput& input : inputs) {
        // This also catches an id given twice in one batch, as touches_ is filled while the loop
        // runs.
        if (touches_.count(input.id)) continue;  // a finger that is already down
        Touch* touch = Touch::create(input.id, frameToView(input.framePixel));
        // This reference is held by touches_ and given back in finishTouches.
        touch->retain();
        touches_[input.id] = touch;
        began.push_back(touch);
    }
    if (began.empty()) return;
    EventTouch event(EventTouch::EventCode::BEGAN, began);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(event);
}

void View::handleTouchesMoved(const std::vector<TouchInput>& inputs) {
    std::vector<Touch*> moved;
    for (const TouchInput& input : inputs) {
        auto it = touches_.find(input.id);
        if (it == touches_.end()) continue;
        it->second->moveTo(frameToView(input.framePixel));
        // An id that occurs twice moves the touch twice but lists it once, so the event carries no
        // duplicates.
        if (std::find(moved.begin(), moved.end(), it->second) == moved.end()) moved.push_back(it->second);
    }
    if (moved.empty()) return;
    EventTouch event(EventTouch::EventCode::MOVED, moved);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(event);
}

void View::handleTouchesEnded(const std::vector<TouchInput>& inputs) {
    finishTouches(inputs, false);
}

void View::handleTouchesCancelled(const std::vector<TouchInput>& inputs) {
    finishTouches(inputs, true);
}

void View::finishTouches(const std::vector<TouchInput>& inputs, bool cancelled) {
    std::vector<Touch*> finished;
    for (const TouchInput& input : inputs) {
        auto it = touches_.find(input.id);
        if (it == touches_.end()) continue;
        Touch* touch = it->second;
        // Taken out before the dispatch, so a handler that calls back into the view finds the
        // finger already up and the id free for a new touch.
        touches_.erase(it);
        touch->moveTo(frameToView(input.framePixel));
        finished.push_back(touch);
    }
    if (finished.empty()) return;
    EventTouch event(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, finished);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(event);
    // Released only after the dispatch, because the event holds these plain pointers.
    for (Touch* touch : finished)
        touch->release();
}

void View::handleMouseScroll(const Vec2& framePixel, float scrollY) {
    EventMouse event(Director::getInstance()->convertToGL(frameToView(framePixel)), scrollY);
    Director::getInstance()->getEventDispatcher()->dispatchMouseEvent(event);
}

void View::cancelAllTouches() {
    while (!touches_.empty()) {
        // Starts from begin() on each pass, since handlers run by finishTouches may change the map
        // and make a kept iterator invalid.
        auto it = touches_.begin();
        // finishTouches expects frame pixels, so the current point is converted back and the touch
        // is cancelled where it stands.
        finishTouches({{it->first, viewToFrame(it->second->getLocationInView())}}, true);
    }
}

void View::handleKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchKeyboardEvent(event);
}

}  // namespace engine
