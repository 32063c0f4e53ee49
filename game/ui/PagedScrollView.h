#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scrollview/ScrollView.h"

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

// A layer that lies under a PagedScrollView and still sees the touches the view takes.
class TouchableLayer : public engine::Layer {
public:
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event) = 0;
};

// The engine's scroll view with page snapping, and with every touch it handles handed on to its
// touchable layers. On a touch end the page steps back or on (a move of more than 5 points in
// the last step, or a drag of more than half the view) or stays, and the view scrolls there,
// animated; page n lies at offset -n x the view's extent. With snapping off the page counter
// still moves but nothing scrolls: the view drags and glides like the engine's.
class PagedScrollView : public engine::ScrollView {
public:
    static PagedScrollView* create(const engine::Size& viewSize, engine::Node* container);
    // 200 x 200, with its own container.
    static PagedScrollView* create();

    // Horizontal and vertical also go back to page 0 and count the pages, container extent over
    // view extent rounded up, from the container's size now: a later resize keeps the count.
    void setDirection(Direction direction) override;
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }
    void setSnapEnable(bool enable) { snapEnabled_ = enable; }
    // Scrolls to the current page, ending any glide; nothing while snapping is off.
    void snapPage();
    // Not retained; a layer added twice hears every touch twice.
    // Null adds nothing.
    void addTouchableLayer(TouchableLayer* layer) {
        if (layer) touchableLayers_.push_back(layer);
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    static constexpr float kFlingSpeed = 5.0f;

private:
    void stepBack();
    void stepOn();

    engine::Vec2 touchBegan_;
    int page_ = 0;
    int pageCount_ = 0;
    bool snapEnabled_ = true;
    std::vector<TouchableLayer*> touchableLayers_;
};
