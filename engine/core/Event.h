#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // Ends the event's journey after the current listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_ESCAPE = KEY_BACK,
    KEY_MENU = 15,
    KEY_ENTER = 35,
    KEY_SPACE = 59
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

// The mouse wheel over the window, where a desktop host has one: a phone has none.
class EventMouse : public Event {
public:
    // location: design points (y up); scrollY: notches, positive away from the user.
    EventMouse(const Vec2& location, float scrollY)
        : Event(Type::MOUSE), location_(location), scrollY_(scrollY) {}
    const Vec2& getLocation() const { return location_; }
    float getScrollY() const { return scrollY_; }

private:
    Vec2 location_;
    float scrollY_;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE };
    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Scene-graph listeners belong to a node; fixed-priority ones have none.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

// A touch listener holds the touches that reached it from their began on, so their moves and end
// come back to it. A hold never outlives its touch: when the listener's node leaves the stage (its
// scene covered included), or the touch ends where the end cannot reach the listener, it hears a
// cancel.
class EventListenerTouch : public EventListener {
public:
    const std::vector<RefPtr<Touch>>& getClaimedTouches() const { return claimed_; }

protected:
    using EventListener::EventListener;

private:
    friend class EventDispatcher;
    std::vector<RefPtr<Touch>> claimed_;
};

// One touch at a time: began decides whether the listener claims the touch. A swallowing listener
// that claims a touch ends its journey.
class EventListenerTouchOneByOne : public EventListenerTouch {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListenerTouch(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

// Every finger of an event at once, after the one-by-one listeners: the touches that none of them
// swallowed. There is no claim to make: a listener holds every touch whose began reached it.
class EventListenerTouchAllAtOnce : public EventListenerTouch {
public:
    static EventListenerTouchAllAtOnce* create();

    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListenerTouch(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

// Front to back like touches: listeners of hidden nodes hear no wheel.
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

}  // namespace engine
