#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"

// The engine's button with a long press: held for the trigger time it calls the once listener,
// and from the next frame on the repeat listener every frame, until it is released, left or
// disabled. The nodes the caller added to the button grow with the press as its image does.
//
// The countdown is tested before it is decreased, so the once listener comes one frame after the
// frame that uses the trigger time up: 61 frames of 1/60 s after a press with the default second.
class SmartButton : public engine::ui::Button {
public:
    using Listener = std::function<void(engine::Ref* sender)>;

    static constexpr float kDefaultTriggerTime = 1.0f;

    static SmartButton* create();
    static SmartButton* create(const std::string& normal, const std::string& selected = "",
                               const std::string& disabled = "",
                               engine::ui::TextureType type = engine::ui::TextureType::LOCAL);

    // For the presses that follow.
    void setLongPressTriggerTime(float seconds) { triggerTime = seconds; }
    float getLongPressTriggerTime() const { return triggerTime; }
    // Each replaces its listener; an empty function removes it.
    void addLongPressEventListener(Listener listener) { repeatListener = std::move(listener); }
    void addLongPressEventOnceListener(Listener listener) { onceListener = std::move(listener); }

    // The press's two per-frame schedules.
    void longPressTimer(float dt);
    void longPress(float dt);

protected:
    ~SmartButton() override = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void scaleChildren(float scale);
    void endLongPress();

    Listener repeatListener;
    Listener onceListener;
    float triggerTime = kDefaultTriggerTime;
    float countdown = 0;
};
