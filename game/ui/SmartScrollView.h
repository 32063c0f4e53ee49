#pragma once

#include "engine/base/Geometry.h"
#include "engine/scrollview/ScrollView.h"

namespace engine {
class Event;
class EventListenerMouse;
class EventMouse;
class Node;
class Touch;
}  // namespace engine

// The engine's scroll view made for content that the user zooms: two fingers pinch it from half
// to one and a half times its size about the point between them, a desktop wheel zooms it about
// the cursor, and the glide that follows a drag follows a pinch too, so the content settles back
// inside its bounds. While the container lies past a bound a drag along that axis is damped: to
// 0.35 of the finger's step, or, in a view that scrolls both ways, to nothing at all vertically.
class SmartScrollView : public engine::ScrollView {
public:
    static SmartScrollView* create(const engine::Size& viewSize, engine::Node* container);
    // 200 x 200, with its own container.
    static SmartScrollView* create();
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;

    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    static constexpr float kMinZoom = 0.5f;
    static constexpr float kMaxZoom = 1.5f;
    static constexpr float kPastBoundDamping = 0.35f;
    // One notch of the wheel away from the user zooms in by this factor, one towards zooms out.
    static constexpr float kWheelZoom = 1.1f;

protected:
    ~SmartScrollView() override;

private:
    void onMouseScroll(engine::EventMouse* event);

    engine::EventListenerMouse* wheel_ = nullptr;  // retained
};
