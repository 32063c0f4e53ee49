/*
 * Routes touches, keys and wheel turns to registered listeners, ordered afresh for an event from
 * fixed priorities and the draw order of the running scene. Handlers may add, remove or pause
 * listeners while an event is on its way, so removal only clears a flag, and sweep() drops the
 * entries once the dispatching_ counter is back at zero. A touch listener that takes a began is
 * recorded as a holder, and later phases follow that record. When a touch finishes, holders that
 * its end did not reach are cancelled.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    // Until it is registered, the listener lives on the pool's reference alone, so it must be
    // added or retained before the pool drains.
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = new EventListenerMouse();
    listener->autorelease();
    return listener;
}

namespace {

// A node's place in the draw order, and whether it or one of its ancestors is invisible.
struct DrawRank {
    int rank;
    bool hidden;
};
using Ranks = std::unordered_map<const Node*, DrawRank>;

// Ranks every node under `node` in draw order; later ranks draw on top.
void rankNodes(Node* node, bool hidden, int& next, Ranks& ranks) {
    hidden = hidden || !node->isVisible();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children with a negative local z draw beneath their parent and are ranked first: with
    // children at -1 and 0, the ranks are 0 for the first child, 1 for the parent and 2 for the
    // second. The scan stops at the first child that is not negative, so it relies on the list
    // being in ascending z order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankNodes(children[i], hidden, next, ranks);
    ranks[node] = {next++, hidden};
    for (; i < children.size(); ++i)
        rankNodes(children[i], hidden, next, ranks);
}

Ranks rankScene(Node* root) {
    Ranks ranks;
    int next = 0;
    // Without a root the map stays empty, and listeners tied to nodes receive nothing.
    if (root) rankNodes(root, false, next, ranks);
    return ranks;
}

bool isTouchListener(const EventListener* listener) {
    return listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE ||
           listener->getType() == EventListener::Type::TOUCH_ALL_AT_ONCE;
}

bool isDescendantOf(const Node* node, const Node* ancestor) {
    // The walk starts at the node itself, so a node counts as its own descendant.
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // With the counter forced to zero, the removal below sweeps at once and gives back the
    // references taken in addListener().
    dispatching_ = 0;
    removeAllEventListeners();
}

void EventDispatcher::addListener(EventListener* listener) {
    // This reference is given back in sweep(). A listener added while an event is being delivered
    // is not in that event's order, which is already built, and first hears the next one.
    listener->retain();
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A node that is not running yet gets its listener paused; resumeEventListenersForTarget()
    // lifts that.
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because it is the scene graph's own slot in the delivery order:
    // negative priorities come before the scene's listeners and positive ones after.
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    addListener(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (EventListener*& l : listeners_) {
        // The pointer is compared before anything is read through it, so null or a listener that
        // is not in the list changes nothing.
        if (l == listener && l->registered_) {
            l->registered_ = false;
            break;
        }
    }
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_) {
        if (!l->registered_ || !l->node_) continue;
        if (l->node_ == node || (recursive && isDescendantOf(l->node_, node))) l->registered_ = false;
    }
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_)
        l->registered_ = false;
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_) {
        // Pausing leaves claims in place. If the touch ends meanwhile, the claim is dropped
        // without calling a handler.
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOf(l->node_, node))))
            l->paused_ = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_) {
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOf(l->node_, node))))
            l->paused_ = false;
    }
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const {
    // Listeners that are removed but not yet swept do not count. A null node matches the
    // fixed-priority listeners, whose node is null.
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const EventListener* l) { return l->registered_ && l->node_ == node; });
}

void EventDispatcher::cancelClaimedTouchesForTarget(const Node* node) {
    // Matches this node only; claims of listeners on its descendants stay.
    cancelClaims([node](const EventListener& l, const Touch*) { return l.node_ == node; });
}

// Drops every claim that matches and tells its holder. The holders are collected first and called
// afterwards, because a handler may change listeners_ and the loop over it must be finished by
// then.
void EventDispatcher::cancelClaims(const std::function<bool(const EventListener&, const Touch*)>& matches) {
    // Held: a cancel handler may remove listeners, its own included.
    std::vector<RefPtr<EventListener>> claimers;
    for (EventListener* l : listeners_) {
        if (!isTouchListener(l)) continue;
        const auto& claimed = static_cast<EventListenerTouch*>(l)->claimed_;
        if (std::any_of(claimed.begin(), claimed.end(),
                        [&](const RefPtr<Touch>& touch) { return matches(*l, touch.get()); }))
            claimers.emplace_back(l);
    }
    if (claimers.empty()) return;
    // Counts as a dispatch, so a handler that removes listeners only marks them and the sweep
    // waits until the outermost dispatch is done.
    ++dispatching_;
    for (const auto& holder : claimers) {
        auto* l = static_cast<EventListenerTouch*>(holder.get());
        std::vector<RefPtr<Touch>> cancelled;
        // Claims go before the handler runs, so a nested cancel from inside it does not find them
        // again. The local list keeps the touches alive for the call.
        std::erase_if(l->claimed_, [&](const RefPtr<Touch>& touch) {
            if (!matches(*l, touch.get())) return false;
            cancelled.push_back(touch);
            return true;
        });
        // A removed, disabled or paused listener loses its claims silently.
        if (!l->registered_ || !l->enabled_ || l->paused_) continue;
        std::vector<Touch*> touches;
        for (const RefPtr<Touch>& touch : cancelled)
            touches.push_back(touch.get());
        // For two cancelled touches, an all-at-once listener gets one call with both, and a
        // one-by-one listener gets two calls with one each.
        if (l->type_ == EventListener::Type::TOUCH_ALL_AT_ONCE) {
            const auto& handler = static_cast<EventListenerTouchAllAtOnce*>(l)->onTouchesCancelled;
            if (!handler) continue;
            EventTouch event(EventTouch::EventCode::CANCELLED, touches);
            event.setCurrentTarget(l->node_);
            handler(touches, &event);
            continue;
        }
        for (Touch* touch : touches) {
            const auto& handler = static_cast<EventListenerTouchOneByOne*>(l)->onTouchCancelled;
            // Checked for each touch, since the handler may have removed its listener during the
            // previous call.
            if (!handler || !l->registered_) continue;
            EventTouch event(EventTouch::EventCode::CANCELLED, {touch});
            event.setCurrentTarget(l->node_);
            handler(touch, &event);
        }
    }
    --dispatching_;
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::sweep() {
    std::vector<EventListener*> removed;
    // Entries leave the list before any is released, so whatever a release sets off sees
    // listeners_ without them.
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->registered_) return false;
        removed.push_back(l);
        return true;
    });
    for (EventListener* l : removed) {
        // Clearing the node and the claims leaves nothing of the old registration, in case the
        // listener is still held elsewhere and gets added again.
        l->node_ = nullptr;
        if (isTouchListener(l)) static_cast<EventListenerTouch*>(l)->claimed_.clear();
        l->release();
    }
}

std::vector<EventDispatcher::Ordered> EventDispatcher::inDeliveryOrder(EventListener::Type type) const {
    const Ranks ranks = rankScene(sceneRoot_);
    struct Keyed {
        Ordered entry;
        std::pair<int, int> key;
    };
    std::vector<Keyed> keyed;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || l->type_ != type) continue;
        if (!l->node_) {
            // Keys sort in ascending order. Fixed priority -5 gives (-5, 0), nodes of rank 7 and 2
            // give (0, -7) and (0, -2), and fixed priority 3 gives (3, 0), so they are called in
            // just that order.
            keyed.push_back({{l, false}, {l->fixedPriority_, 0}});
            continue;
        }
        auto it = ranks.find(l->node_);
        if (it == ranks.end()) continue;  // not in the running scene
        // Fixed priorities sit around the scene graph's 0; scene-graph listeners go front first.
        keyed.push_back({{l, it->second.hidden}, {0, -it->second.rank}});
    }
    // Stable, so listeners with equal keys, such as two on the same node, are called in the order
    // they were added.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Ordered> order;
    order.reserve(keyed.size());
    for (const Keyed& k : keyed)
        order.push_back(k.entry);
    return order;
}

namespace {

// Keeps every listener alive while its handlers run, even if a handler removes it.
std::vector<RefPtr<EventListener>> holdAll(const std::vector<EventDispatcher::Ordered>& order) {
    std::vector<RefPtr<EventListener>> hold;
    hold.reserve(order.size());
    for (const auto& entry : order)
        hold.emplace_back(entry.listener);
    return hold;
}

// A handler that took its own node off the stage keeps no claim there.
bool mayHold(const EventListener& listener) {
    // A fixed-priority listener has no node to leave the stage, so being registered is enough.
    return listener.isRegistered() &&
           (!listener.getAssociatedNode() || listener.getAssociatedNode()->isRunning());
}

}  // namespace

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    const auto code = event.getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // Whoever still claims a finished touch afterwards was not reached by its end.
    auto cancelUnreachedClaims = [&] {
        const auto& touches = event.getTouches();
        cancelClaims([&](const EventListener&, const Touch* touch) {
            return std::find(touches.begin(), touches.end(), touch) != touches.end();
        });
    };
    if (!enabled_) {
        // Switching the dispatcher off does not strand claims: the end of a touch still turns into
        // a cancel for its holders.
        if (finishing) cancelUnreachedClaims();
        return;
    }
    ++dispatching_;
    // Both orders are taken before the first handler runs, so changes a handler makes to the scene
    // do not reorder this event.
    const std::vector<Ordered> oneByOne = inDeliveryOrder(EventListener::Type::TOUCH_ONE_BY_ONE);
    const std::vector<Ordered> allAtOnce = inDeliveryOrder(EventListener::Type::TOUCH_ALL_AT_ONCE);
    const auto holdOneByOne = holdAll(oneByOne);
    const auto holdAllAtOnce = holdAll(allAtOnce);

    std::vector<Touch*> unswallowed = deliverOneByOne(event, oneByOne);
    if (!event.isStopped() && !unswallowed.empty()) deliverAllAtOnce(event, allAtOnce, unswallowed);
    // Delivery has erased the claims it reached. If the first of two holders stops the event in
    // its end handler, the second still has its claim here and gets a cancel.
    if (finishing) cancelUnreachedClaims();

    --dispatching_;
    if (dispatching_ == 0) sweep();
}

std::vector<Touch*> EventDispatcher::deliverOneByOne(EventTouch& event, const std::vector<Ordered>& order) {
    const auto code = event.getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event.getTouches()) {
        bool swallowed = false;
        for (const Ordered& entry : order) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(entry.listener);
            if (!l->registered_) continue;
            bool active = l->enabled_ && !l->paused_;
            if (code == EventTouch::EventCode::BEGAN) {
                // Visibility matters only at the began; a listener whose node is hidden later
                // keeps receiving the touch it holds.
                if (!active || entry.hidden || !l->onTouchBegan) continue;
                event.setCurrentTarget(l->node_);
                bool claimed = l->onTouchBegan(touch, &event);
                // The handler may have removed the listener or its node, so the claim is recorded
                // only if it can still be held. The touch is swallowed either way.
                if (claimed && mayHold(*l)) l->claimed_.emplace_back(touch);
                swallowed = claimed && l->swallow_;
            } else {
                auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
                if (it == l->claimed_.end()) continue;
                // Erased before the handler is called, and also for a paused or disabled listener,
                // so the cancel pass finds nothing left to report here.
                if (finishing) l->claimed_.erase(it);
                if (active) {
                    event.setCurrentTarget(l->node_);
                    const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                          : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                                 : l->onTouchCancelled;
                    if (handler) handler(touch, &event);
                }
                // A holder that swallows keeps the touch from those behind it even while it is
                // paused or disabled.
                swallowed = l->swallow_;
            }
            if (swallowed || event.isStopped()) break;
        }
        // A stop ends the whole event: the touches not yet handled reach nobody, and the
        // all-at-once pass is skipped.
        if (event.isStopped()) break;
        if (!swallowed) unswallowed.push_back(touch);
    }
    return unswallowed;
}

void EventDispatcher::deliverAllAtOnce(EventTouch& event, const std::vector<Ordered>& order,
                                       const std::vector<Touch*>& touches) {
    const auto code = event.getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    for (const Ordered& entry : order) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(entry.listener);
        if (!l->registered_) continue;
        bool active = l->enabled_ && !l->paused_;
        event.setCurrentTarget(l->node_);
        if (code == EventTouch::EventCode::BEGAN) {
            if (!active || entry.hidden) continue;
            if (l->onTouchesBegan) l->onTouchesBegan(touches, &event);
            // Being reached is enough to hold the touches, even without a began handler, so moves
            // and ends still arrive.
            if (mayHold(*l)) l->claimed_.insert(l->claimed_.end(), touches.begin(), touches.end());
        } else {
            // The listener gets only the touches it holds: if 1 and 2 move and it holds 2, the
            // handler receives just 2, while the event still lists both.
            std::vector<Touch*> held;
            for (Touch* touch : touches) {
                auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
                if (it == l->claimed_.end()) continue;
                held.push_back(touch);
                if (finishing) l->claimed_.erase(it);
            }
            // Tested after the claims were erased, so an inactive listener does not keep finished
            // touches.
            if (held.empty() || !active) continue;
            const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchesMoved
                                  : code == EventTouch::EventCode::ENDED ? l->onTouchesEnded
                                                                         : l->onTouchesCancelled;
            if (handler) handler(held, &event);
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    // The false lets listeners on hidden nodes hear keys too. A listener without a handler for
    // this direction is passed over.
    deliverInOrder(EventListener::Type::KEYBOARD, event, false, [&](EventListener& listener) {
        auto& l = static_cast<EventListenerKeyboard&>(listener);
        const auto& handler = event.isPressed() ? l.onKeyPressed : l.onKeyReleased;
        if (handler) handler(event.getKeyCode(), &event);
    });
}

void EventDispatcher::dispatchMouseEvent(EventMouse& event) {
    deliverInOrder(EventListener::Type::MOUSE, event, true, [&](EventListener& listener) {
        auto& l = static_cast<EventListenerMouse&>(listener);
        if (l.onMouseScroll) l.onMouseScroll(&event);
    });
}

void EventDispatcher::deliverInOrder(EventListener::Type type, Event& event, bool skipHidden,
                                     const std::function<void(EventListener&)>& deliver) {
    if (!enabled_) return;
    ++dispatching_;
    const std::vector<Ordered> order = inDeliveryOrder(type);
    const auto hold = holdAll(order);
    for (const Ordered& entry : order) {
        EventListener* l = entry.listener;
        // The flags are read again at each turn because an earlier handler may have removed,
        // disabled or paused this listener; whether its node is hidden was settled when the order
        // was built.
        if (!l->registered_ || !l->enabled_ || l->paused_ || (skipHidden && entry.hidden)) continue;
        event.setCurrentTarget(l->node_);
        deliver(*l);
        if (event.isStopped()) break;
    }
    --dispatching_;
    // In a nested dispatch the counter is still above zero, and the sweep is left to the outer
    // one, whose loop may still visit these listeners.
    if (dispatching_ == 0) sweep();
}

}  // namespace engine
