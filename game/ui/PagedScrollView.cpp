/*
 * Turns the end of a drag into a move of at most one page. The touch's start is kept in the view's
 * own space; when the touch ends, the last step's speed is judged first and the whole drag second,
 * and the page index changes by one or not at all before snapPage scrolls the container. Each
 * handler runs the engine's first, then passes the touch to the touchable layers in the order they
 * were added.
 */
#include "game/ui/PagedScrollView.h"

#include <climits>
#include <cmath>

#include "engine/core/Touch.h"

using engine::Vec2;

PagedScrollView* PagedScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    return engine::createWithInit<PagedScrollView>(&PagedScrollView::initWithViewSize, viewSize, container);
}

PagedScrollView* PagedScrollView::create() {
    return engine::createAutoreleased<PagedScrollView>();
}

void PagedScrollView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    if (direction != Direction::HORIZONTAL && direction != Direction::VERTICAL) return;
    page_ = 0;
    touchBegan_ = Vec2::ZERO;
    const engine::Size& content = container_->getContentSize();
    bool horizontal = direction == Direction::HORIZONTAL;
    float extent = horizontal ? viewSize_.width : viewSize_.height;
    // A container 1000 wide in a view 300 wide gives 3.33 here, so 4 pages. The negated tests
    // below also catch the NaN of 0 / 0.
    float pages = (horizontal ? content.width : content.height) / extent;
    // A view without extent holds no page, and no count may leave the int range.
    if (!(extent > 0) || !(pages > 0)) {
        pageCount_ = 0;
    } else {
        pageCount_ = pages >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(std::ceil(pages));
    }
}

void PagedScrollView::snapPage() {
    if (!snapEnabled_) return;
    // Drops every scheduled callback of the view, not just a glide's, and comes before
    // setContentOffset so that nothing that call may schedule is lost.
    unscheduleAllCallbacks();
    Vec2 target;
    // Offsets are negative because the container moves left or down to bring up later pages: page
    // 2 of a view 300 wide lies at -600.
    if (direction_ == Direction::HORIZONTAL) target = Vec2(-viewSize_.width * static_cast<float>(page_), 0);
    if (direction_ == Direction::VERTICAL) target = Vec2(0, -viewSize_.height * static_cast<float>(page_));
    setContentOffset(target, true);
}

void PagedScrollView::stepBack() {
    if (page_ <= 0) return;
    --page_;
    snapPage();
}

void PagedScrollView::stepOn() {
    // With no pages the limit is -1, so page 0 stays put.
    if (page_ >= pageCount_ - 1) return;
    ++page_;
    snapPage();
}

bool PagedScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A touch the engine's view refuses reaches no layer. The layers' own answers are ignored.
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    touchBegan_ = convertToNodeSpace(touch->getLocation());
    for (TouchableLayer* layer : touchableLayers_)
        layer->onTouchBegan(touch, event);
    return true;
}

void PagedScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchMoved(touch, event);
    for (TouchableLayer* layer : touchableLayers_)
        layer->onTouchMoved(touch, event);
}

void PagedScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchEnded(touch, event);
    Vec2 at = convertToNodeSpace(touch->getLocation());
    bool horizontal = direction_ == Direction::HORIZONTAL;
    if (horizontal || direction_ == Direction::VERTICAL) {
        float drag = horizontal ? at.x - touchBegan_.x : at.y - touchBegan_.y;
        float halfPage = (horizontal ? viewSize_.width : viewSize_.height) * 0.5f;
        // Speed outranks distance: in a view 300 wide, a drag of 200 to the right whose last step
        // was -8 steps on. With a last step of 2 the drag decides, being over 150, and steps back.
        float speed = horizontal ? scrollDistance_.x : scrollDistance_.y;
        // A positive step moves the content right or up: towards the page with the lower index.
        if (std::fabs(speed) > kFlingSpeed) {
            speed > 0 ? stepBack() : stepOn();
        } else if (std::fabs(drag) > halfPage) {
            drag > 0 ? stepBack() : stepOn();
        } else {
            snapPage();
        }
    } else {
        snapPage();
    }
    for (TouchableLayer* layer : touchableLayers_)
        layer->onTouchEnded(touch, event);
}

void PagedScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    // A cancelled touch leaves the page index alone, so the view returns to the page it was on.
    snapPage();
    for (TouchableLayer* layer : touchableLayers_)
        layer->onTouchCancelled(touch, event);
}
