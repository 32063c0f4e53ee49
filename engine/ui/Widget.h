#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"

namespace engine {
class Touch;
}

namespace engine::ui {

// What the UI widgets share: touch handling and the press state.
//
// A widget claims a touch that begins inside its content box while it is on stage, visible with
// all its parents, enabled and touch-enabled, and swallows it, so nothing behind it sees that
// touch. It follows one finger at a time (a second finger inside is swallowed and otherwise
// ignored). While the finger stays inside, the widget is highlighted; lifting it there is a
// click. Every BEGAN reported to the touch callback is closed by one ENDED (lifted inside) or
// CANCELLED (lifted outside, cancelled by the system, or dropped because the widget was
// disabled, stopped taking touches or left the stage).
//
// What a widget draws is its own: its parts hang under an internal node drawn in the widget's
// place in the draw order (after its children of negative z, before the rest), so getChildren()
// holds only what the caller added. The parts always take the widget's displayed colour and
// opacity; the caller's children cascade as on any node (on by default).
class Widget : public Node {
public:
    enum class PressState { NORMAL, PRESSED, DISABLED };
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, EventTouch::EventCode code)>;

    // Off: no touches, the disabled look, and a press in progress is dropped.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Off: the disabled look; the widget still takes touches while enabled.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Off: no touches, and a press in progress is dropped; the look stays.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isHighlighted() const { return highlighted_; }
    PressState getPressState() const { return pressState_; }

    // Both get the widget as the sender; an empty function removes the callback.
    void setClickCallback(ClickCallback callback) { clickCallback_ = std::move(callback); }
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Node::hitTest for a content box that is not empty.
    bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    Widget();

protected:
    ~Widget() override;

    // Each runs once when the press state changes to it, after the widget's flags have changed;
    // a subclass that overrides one calls the widget's own first.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // The parent of what the widget draws.
    Node* parts() const { return parts_.get(); }

private:
    void listen(bool on);
    bool takesTouchAt(const Vec2& worldPoint) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    // Ends the press in progress, if any, as cancelled.
    void dropTouch();
    void refreshPressState();
    void report(EventTouch::EventCode code);

    RefPtr<Node> parts_;
    RefPtr<EventListenerTouchOneByOne> listener_;  // registered while on stage and touch-enabled
    Touch* touch_ = nullptr;                       // the finger followed; the view keeps it alive
    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    PressState pressState_ = PressState::NORMAL;
    ClickCallback clickCallback_;
    TouchCallback touchCallback_;
};

}  // namespace engine::ui
