/*
 * Runs a long press on two schedules, one after the other. A press starts the countdown; once the
 * time is used up, that schedule removes itself, starts the repeating one and calls the once
 * listener. Going back to normal or to disabled ends both and resets the children's scale.
 */
#include "game/ui/SmartButton.h"

namespace {
// Separate keys let endLongPress stop both schedules without knowing which one is running.
constexpr const char* kTimerKey = "longPressTimer";
constexpr const char* kRepeatKey = "longPress";
}  // namespace

SmartButton* SmartButton::create() {
    return engine::createAutoreleased<SmartButton>();
}

SmartButton* SmartButton::create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, engine::ui::TextureType type) {
    return engine::createWithInit<SmartButton>(&SmartButton::initWithImages, normal, selected, disabled,
                                               type);
}

void SmartButton::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    scaleChildren(1 + getZoomScale());
    countdown = triggerTime;
    schedule([this](float dt) { longPressTimer(dt); }, kTimerKey);
}

void SmartButton::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    endLongPress();
}

void SmartButton::onPressStateChangedToDisabled() {
    Button::onPressStateChangedToDisabled();
    endLongPress();
}

void SmartButton::endLongPress() {
    scaleChildren(1);
    unschedule(kTimerKey);
    unschedule(kRepeatKey);
}

void SmartButton::scaleChildren(float scale) {
    for (engine::Node* child : getChildren()) {
        // A scale action still running on the child would overwrite the scale set below.
        child->stopAllActions();
        child->setScale(scale);
    }
}

void SmartButton::longPressTimer(float dt) {
    // With 0.05 s left, a frame of 0.1 s takes the countdown to -0.05 and returns; the next frame
    // goes on.
    if (countdown > 0) {
        countdown -= dt;
        return;
    }
    unschedule(kTimerKey);
    schedule([this](float frameDt) { longPress(frameDt); }, kRepeatKey);
    // Last, so that a listener that disables or releases the button also ends the repeats.
    if (onceListener) onceListener(this);
}

void SmartButton::longPress(float) {
    if (repeatListener) repeatListener(this);
}
