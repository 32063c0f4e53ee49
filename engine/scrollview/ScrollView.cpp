/*
 * Moves a container node inside a clipped view in answer to touches, offsets and zooms. One finger
 * drags through onTouchMoved, takeDragStep and dragBy; lifting it schedules deaccelerateScrolling,
 * which repeats the last step, smaller each frame, and ends in relocateContainer. Two fingers go
 * to setZoomScale instead. Drags, glides and zooms all move the container through
 * setContentOffset, which also tells the delegate, while an animated scroll runs an action on the
 * container and notifies from a scheduled callback. The bounds follow from the view size and the
 * container's size, anchor and scale, so the methods here that change one of these call
 * updateInsets.
 */
#include "engine/scrollview/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"
#include "engine/core/View.h"

namespace engine {
namespace {

constexpr int kAnimatedScrollTag = 0x5C011;
// Only the room reserved up front; onTouchBegan is what limits the fingers held, to three.
constexpr std::size_t kMaxTouches = 15;
constexpr float kDotsPerInch = 160.0f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWithInit<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

// A container passed in keeps its own anchor settings, unlike one given to setContainer.
bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Layer::create();
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2::ZERO);
    }
    // Set only after Layer::init, whose sizing has to reach the view itself; from here on
    // setContentSize resizes the container.
    container_ = container;
    setViewSize(viewSize);
    setTouchEnabled(true);
    touches_.reserve(kMaxTouches);
    delegate_ = nullptr;
    bounceable_ = true;
    clippingToBounds_ = true;
    direction_ = Direction::BOTH;
    container_->setPosition(Vec2::ZERO);
    touchLength_ = 0;
    addChild(container_);
    // With both limits at 1 setZoomScale clamps every request to 1, so pinching does nothing until
    // the limits are widened.
    minScale_ = 1;
    maxScale_ = 1;
    updateInsets();
    return true;
}

// The listener's callbacks hold a bare pointer to this view, so it must leave the dispatcher
// before the view is gone. The view's own reference is released whether or not a Director still
// exists.
ScrollView::~ScrollView() {
    if (listener_) {
        if (Director::hasInstance())
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

// An existing listener is dropped first, so enabling twice still leaves one registered.
void ScrollView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (listener_) {
        dispatcher->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    if (enabled) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        // Swallowed: a touch the view claims is the view's alone.
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    } else {
        forgetTouches();
    }
}

// scrollDistance_ is kept on purpose: onTouchEnded calls this right after starting a glide, which
// still needs the last step. Clearing dragging_ is what lets that glide run, since
// deaccelerateScrolling stops itself during a drag.
void ScrollView::forgetTouches() {
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::onExit() {
    Layer::onExit();
    forgetTouches();
}

bool ScrollView::isTouchEnabled() const {
    // A clean-up of the view drops its listener from the dispatcher.
    return listener_ && listener_->isRegistered();
}

// --- offsets ------------------------------------------------------------------------------------

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    // With bounce off, a 200 high view on content 500 high (scale 1, anchor at the corner) has
    // bounds -300 to 0, so an offset of 50 becomes 0 and -350 becomes -300. With bounce on the
    // offset is taken as it is.
    if (!bounceable_) {
        Vec2 low = minContainerOffset();
        Vec2 high = maxContainerOffset();
        target.x = std::max(low.x, std::min(high.x, target.x));
        target.y = std::max(low.y, std::min(high.y, target.y));
    }
    container_->setPosition(target);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // A new animated scroll takes over from one still running, rather than both pulling.
    container_->stopActionByTag(kAnimatedScrollTag);
    // The callback after the move stops the per-frame notices and sends a last one at the final
    // position.
    Action* scroll = Sequence::create(MoveTo::create(duration, offset), CallFunc::create([this] {
                                          unschedule(kAnimatedScrollKey);
                                          notifyScroll();
                                      }));
    scroll->setTag(kAnimatedScrollTag);
    container_->runAction(scroll);
    // The action moves the container without passing through setContentOffset, so the delegate is
    // told from here each frame. Once a drag starts, dragBy sends the notices and this callback
    // removes itself.
    schedule(
        [this](float) {
            if (dragging_) {
                unschedule(kAnimatedScrollKey);
                return;
            }
            notifyScroll();
        },
        kAnimatedScrollKey);
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// Example: an anchor 200 points into the container at scale 2 puts the corner at 0 - 400 = -400
// from the position, or at 200 - 400 = -200 when the anchor is ignored for positioning.
Vec2 ScrollView::scaledCorner() const {
    // The container scales about its anchor; a container that ignores its anchor for positioning
    // is placed by the corner of its unscaled box, and so grows about the anchor from there.
    Vec2 anchor = container_->getAnchorPointInPoints();
    Vec2 placed = container_->isIgnoreAnchorPointForPosition() ? anchor : Vec2::ZERO;
    return {placed.x - anchor.x * container_->getScaleX(), placed.y - anchor.y * container_->getScaleY()};
}

// The position at which the scaled box's left and bottom edges meet the view's.
Vec2 ScrollView::maxContainerOffset() const {
    Vec2 corner = scaledCorner();
    return {-corner.x, -corner.y};
}

// The position at which the scaled box's right and top edges meet the view's. A 200 wide view on
// content 500 wide, with its anchor at the corner, gives -300 at scale 1 and -800 at scale 2.
Vec2 ScrollView::minContainerOffset() const {
    const Size& size = container_->getContentSize();
    Vec2 corner = scaledCorner();
    return {viewSize_.width - size.width * container_->getScaleX() - corner.x,
            viewSize_.height - size.height * container_->getScaleY() - corner.y};
}

// An axis outside the direction is left alone, and with Direction::NONE nothing moves. A container
// already in bounds causes neither an animation nor a notice. Content smaller than the view has
// low above high, and the outer min then picks high: 100 points in a view of 200 gives low 100,
// high 0 and a target of 0.
void ScrollView::relocateContainer(bool animated) {
    Vec2 old = container_->getPosition();
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    Vec2 target = old;
    if (direction_ == Direction::BOTH || direction_ == Direction::HORIZONTAL)
        target.x = std::min(high.x, std::max(low.x, target.x));
    if (direction_ == Direction::BOTH || direction_ == Direction::VERTICAL)
        target.y = std::min(high.y, std::max(low.y, target.y));
    if (target != old) setContentOffset(target, animated);
}

// A view 200 wide widens bounds of -300 to 0 by 40 on each side, to -340 and 40; a bouncing glide
// stops there. The results are stored, so they go stale if the container's size or scale is
// changed directly.
void ScrollView::updateInsets() {
    Vec2 high = maxContainerOffset();
    Vec2 low = minContainerOffset();
    maxInset_ = {high.x + viewSize_.width * kInsetRatio, high.y + viewSize_.height * kInsetRatio};
    minInset_ = {low.x - viewSize_.width * kInsetRatio, low.y - viewSize_.height * kInsetRatio};
}

void ScrollView::notifyScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// --- zoom ---------------------------------------------------------------------------------------

void ScrollView::setZoomScale(float scale) {
    // A nonzero touchLength_ means that two fingers have been measured, and touchPoint_ is then
    // the point midway between them when the second came down.
    setZoomScale(scale,
                 touchLength_ == 0 ? Vec2(viewSize_.width * 0.5f, viewSize_.height * 0.5f) : touchPoint_);
}

// A request that the limits turn into the current scale returns early, without telling the
// delegate.
void ScrollView::setZoomScale(float scale, const Vec2& centre) {
    scale = std::max(minScale_, std::min(maxScale_, scale));
    if (container_->getScale() == scale) return;
    // Finds which container point lies under the centre, then sees how far scaling carries it. In
    // an unscaled view with the container at (0, 0), going from scale 1 to 2 about (100, 100)
    // carries that point to (200, 200), so the container is moved by (-100, -100) to bring it
    // back.
    Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(centre));
    Vec2 before = container_->convertToWorldSpace(inContainer);
    container_->setScale(scale);
    Vec2 after = container_->convertToWorldSpace(inContainer);
    updateInsets();
    // The delegate sees the new scale with the old position here; its scroll notice follows once
    // the position is corrected.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->getPosition() + (before - after));
}

float ScrollView::getZoomScale() const {
    return container_->getScale();
}

// --- sizes --------------------------------------------------------------------------------------

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sizes the view to the window before any container exists.
    if (!container_) {
        Node::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
    updateInsets();
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Node's version is named because this class's own setContentSize would resize the container
    // instead.
    Node::setContentSize(size);
    if (container_) updateInsets();
}

// Null or the current container changes nothing. Otherwise every child of the view is removed,
// including any added beside the container.
void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    removeAllChildrenWithCleanup(true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2::ZERO);
    addChild(container_);
    updateInsets();
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, viewSize_));
}

// --- touches ------------------------------------------------------------------------------------

Vec2 ScrollView::touchInView(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// At a view scale of 1, 7 points make 7/160 inch, exactly kMoveInch; at a scale of 2, 3.5 points
// are enough. Without a View the scale counts as 1.
float ScrollView::pointsToInches(float points) const {
    View* view = Director::getInstance()->getView();
    float scale = view ? (view->getScaleX() + view->getScaleY()) * 0.5f : 1.0f;
    return points * scale / kDotsPerInch;
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Returning true claims the touch. The first finger prepares a drag and the second turns it into a
// pinch; a third is held, but while three are down moves do nothing. Once a drag has moved,
// further fingers are refused, so it cannot become a pinch halfway.
bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || !hasVisibleParents()) return false;
    // The node's own content rect is the view rect (the content size read from outside is the
    // container's).
    if (touches_.size() > 2 || touchMoved_ || !hitTest(touch->getLocation())) return false;
    if (!holds(touch)) touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = touchInView(touch);
        touchMoved_ = false;
        // This also stops a glide still running: deaccelerateScrolling sees the flag on its next
        // frame and unschedules itself.
        dragging_ = true;
        scrollDistance_ = Vec2::ZERO;
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        touchPoint_ = (touchInView(touches_[0].get()) + touchInView(touches_[1].get())) * 0.5f;
        // Measured in the container's space, where the distance shrinks as the container grows;
        // onTouchMoved depends on that.
        touchLength_ = container_->convertToNodeSpace(touches_[0]->getLocation())
                           .distance(container_->convertToNodeSpace(touches_[1]->getLocation()));
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isVisible() || !holds(touch)) return;
    // After a pinch loses one finger dragging_ is still false, so the finger left does not start
    // to drag.
    if (touches_.size() == 1 && dragging_) {
        Vec2 now = touchInView(touches_[0].get());
        Vec2 step = now - touchPoint_;
        float distance = direction_ == Direction::VERTICAL     ? step.y
                         : direction_ == Direction::HORIZONTAL ? step.x
                                                               : step.length();
        if (!takeDragStep(now, distance, step)) return;
        // takeDragStep has already moved touchPoint_ on, so a finger that leaves the view and
        // returns does not make the content jump.
        if (!hitTest(touches_[0]->getLocation())) return;
        dragBy(step);
    } else if (touches_.size() == 2 && !dragging_) {
        float length = container_->convertToNodeSpace(touches_[0]->getLocation())
                           .distance(container_->convertToNodeSpace(touches_[1]->getLocation()));
        // Fingers 100 apart at scale 1 that spread to 150 give 1 * 150 / 100 = 1.5. At that scale
        // the same fingers measure 100 in the container, so the next move gives 1.5 * 100 / 100
        // and the zoom holds still. Distances taken on screen would multiply the scale again on
        // every move.
        if (touchLength_ > 0) setZoomScale(getZoomScale() * length / touchLength_);
    }
}

bool ScrollView::holds(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

// Until the drag is armed touchPoint_ stays where the finger came down, so small moves add up. At
// a view scale of 1, 4 points from the start are too few and 8 arm the drag with a zero step; a
// further move of 3 then scrolls by 3.
bool ScrollView::takeDragStep(const Vec2& now, float distance, Vec2& step) {
    if (!touchMoved_ && std::fabs(pointsToInches(distance)) < kMoveInch) return false;
    if (!touchMoved_) step = Vec2::ZERO;
    touchPoint_ = now;
    touchMoved_ = true;
    return true;
}

void ScrollView::dragBy(Vec2 step) {
    if (direction_ == Direction::VERTICAL) step.x = 0;
    if (direction_ == Direction::HORIZONTAL) step.y = 0;
    // Stored after the unwanted axis is zeroed, so the glide keeps to the direction too.
    scrollDistance_ = step;
    setContentOffset(container_->getPosition() + step);
}

void ScrollView::startGlide() {
    schedule([this](float dt) { deaccelerateScrolling(dt); }, kGlideKey);
}

// Hidden or not, a finger that lifts is let go; only a visible view glides on.
void ScrollView::onTouchEnded(Touch* touch, Event*) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it != touches_.end()) {
        // Checked before the erase, while the lifting finger still counts as the one held.
        if (isVisible() && touches_.size() == 1 && touchMoved_) startGlide();
        touches_.erase(it);
    }
    if (touches_.empty()) forgetTouches();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it != touches_.end()) touches_.erase(it);
    if (touches_.empty()) forgetTouches();
}

// Runs once per frame and ignores the elapsed time. A step of 20 points shrinks to 19, then 18.05,
// and falls below 1 after 59 frames unless a bound ends the glide first.
void ScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unschedule(kGlideKey);
        return;
    }
    Vec2 high = bounceable_ ? maxInset_ : maxContainerOffset();
    Vec2 low = bounceable_ ? minInset_ : minContainerOffset();
    Vec2 next = container_->getPosition() + scrollDistance_;
    scrollDistance_ = scrollDistance_ * kDecelerationRate;
    setContentOffset(next);
    bool slow = std::fabs(scrollDistance_.x) <= kDecelerationStop &&
                std::fabs(scrollDistance_.y) <= kDecelerationStop;
    // With bounce on these are the widened bounds, so the content can stop beyond its real ones;
    // relocateContainer then animates it back.
    bool atBound = next.y >= high.y || next.y <= low.y || next.x >= high.x || next.x <= low.x;
    if (slow || atBound) {
        unschedule(kGlideKey);
        relocateContainer(true);
    }
}

// --- drawing ------------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clippingToBounds_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The mask needs the view's own world transform, so that it follows any rotation or scale.
    // Node::visit is still given the parent's transform, as in the branch without clipping.
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    Quad mask;
    mask.corners[0] = world.apply(Vec2(0, 0));
    mask.corners[1] = world.apply(Vec2(viewSize_.width, 0));
    mask.corners[2] = world.apply(Vec2(0, viewSize_.height));
    mask.corners[3] = world.apply(Vec2(viewSize_.width, viewSize_.height));
    mask.color = Color4B{255, 255, 255, 255};
    // The order matters: what is drawn before beginClipContent forms the mask, and what is drawn
    // from there to endClip is clipped by it.
    renderer.beginClipMask(1.0f, false);
    renderer.drawQuad(mask);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace engine
