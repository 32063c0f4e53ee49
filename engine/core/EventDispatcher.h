#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Node;

// Delivers touches, keys and the mouse wheel. Order: fixed priorities below 0, then scene-graph
// listeners front to back in draw order, then fixed priorities above 0. Listeners of nodes not on
// stage hear nothing; listeners of hidden nodes (or nodes under a hidden parent) take no new
// touches and no wheel. A touch event may carry several fingers: each goes through the one-by-one
// listeners in turn, then the all-at-once listeners hear together the fingers none of them
// swallowed.
class EventDispatcher {
public:
    struct Ordered {
        EventListener* listener;
        bool hidden;
    };

    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasEventListenersForTarget(const Node* node) const;
    // For a node leaving the stage: its listeners' claimed touches are cancelled.
    void cancelClaimedTouchesForTarget(const Node* node);

    // Off during scene transitions.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouchEvent(EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void dispatchMouseEvent(EventMouse& event);

    // The scene whose graph orders the scene-graph listeners.
    void setSceneRoot(Node* root) { sceneRoot_ = root; }

private:
    void addListener(EventListener* listener);
    // Drops the claims that match and tells their active listeners the touch was cancelled.
    void cancelClaims(const std::function<bool(const EventListener&, const Touch*)>& matches);
    void sweep();
    std::vector<Ordered> inDeliveryOrder(EventListener::Type type) const;
    // The touches that no swallowing listener took.
    std::vector<Touch*> deliverOneByOne(EventTouch& event, const std::vector<Ordered>& order);
    void deliverAllAtOnce(EventTouch& event, const std::vector<Ordered>& order,
                          const std::vector<Touch*>& touches);
    void deliverInOrder(EventListener::Type type, Event& event, bool skipHidden,
                        const std::function<void(EventListener&)>& deliver);

    std::vector<EventListener*> listeners_;  // retained; null once removed
    Node* sceneRoot_ = nullptr;
    bool enabled_ = true;
    int dispatching_ = 0;
};

}  // namespace engine
