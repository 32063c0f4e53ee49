#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

namespace {

struct DrawRank {
    int rank;
    bool hidden;
};

// Ranks every node under `node` in draw order; later ranks draw on top.
void rankNodes(Node* node, bool hidden, int& next, std::unordered_map<const Node*, DrawRank>& ranks) {
    hidden = hidden || !node->isVisible();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankNodes(children[i], hidden, next, ranks);
    ranks[node] = {next++, hidden};
    for (; i < children.size(); ++i)
        rankNodes(children[i], hidden, next, ranks);
}

bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    dispatching_ = 0;
    removeAllEventListeners();
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    addListener(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (EventListener*& l : listeners_) {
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
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const EventListener* l) { return l->registered_ && l->node_ == node; });
}

void EventDispatcher::cancelClaimedTouchesForTarget(const Node* node) {
    cancelClaims([node](const EventListener& l, const Touch*) { return l.node_ == node; });
}

void EventDispatcher::cancelClaims(const std::function<bool(const EventListener&, const Touch*)>& matches) {
    // Held: a cancel handler may remove listeners, its own included.
    std::vector<RefPtr<EventListener>> claimers;
    for (EventListener* l : listeners_) {
        if (l->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        const auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->claimed_;
        if (std::any_of(claimed.begin(), claimed.end(),
                        [&](const RefPtr<Touch>& touch) { return matches(*l, touch.get()); }))
            claimers.emplace_back(l);
    }
    if (claimers.empty()) return;
    ++dispatching_;
    for (const auto& holder : claimers) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(holder.get());
        std::vector<RefPtr<Touch>> cancelled;
        std::erase_if(l->claimed_, [&](const RefPtr<Touch>& touch) {
            if (!matches(*l, touch.get())) return false;
            cancelled.push_back(touch);
            return true;
        });
        for (const RefPtr<Touch>& touch : cancelled) {
            if (!l->registered_ || !l->enabled_ || l->paused_ || !l->onTouchCancelled) continue;
            EventTouch event(EventTouch::EventCode::CANCELLED, {touch.get()});
            event.setCurrentTarget(l->node_);
            l->onTouchCancelled(touch.get(), &event);
        }
    }
    --dispatching_;
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::sweep() {
    std::vector<EventListener*> removed;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->registered_) return false;
        removed.push_back(l);
        return true;
    });
    for (EventListener* l : removed) {
        l->node_ = nullptr;
        if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(l)) touch->claimed_.clear();
        l->release();
    }
}

namespace {
struct Ordered {
    EventListener* listener;
    bool hidden;
};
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
        if (finishing) cancelUnreachedClaims();
        return;
    }
    ++dispatching_;

    std::unordered_map<const Node*, DrawRank> ranks;
    int next = 0;
    if (sceneRoot_) rankNodes(sceneRoot_, false, next, ranks);

    std::vector<Ordered> negative, graph, positive;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || l->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        if (l->node_) {
            auto it = ranks.find(l->node_);
            if (it == ranks.end()) continue;  // not in the running scene
            graph.push_back({l, it->second.hidden});
        } else {
            (l->fixedPriority_ < 0 ? negative : positive).push_back({l, false});
        }
    }
    auto byPriority = [](const Ordered& a, const Ordered& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [&](const Ordered& a, const Ordered& b) {
        return ranks[a.listener->node_].rank > ranks[b.listener->node_].rank;
    });
    std::vector<Ordered> order;
    order.reserve(negative.size() + graph.size() + positive.size());
    for (auto* part : {&negative, &graph, &positive})
        order.insert(order.end(), part->begin(), part->end());

    // Keep every listener alive while its handlers run, even if a handler removes it.
    std::vector<RefPtr<EventListener>> hold(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        hold[i] = order[i].listener;

    for (Touch* touch : event.getTouches()) {
        for (const Ordered& entry : order) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(entry.listener);
            if (!l->registered_) continue;
            bool active = l->enabled_ && !l->paused_;
            if (code == EventTouch::EventCode::BEGAN) {
                if (!active || entry.hidden || !l->onTouchBegan) continue;
                event.setCurrentTarget(l->node_);
                bool claimed = l->onTouchBegan(touch, &event);
                // A handler that took its own node off the stage keeps no claim there.
                bool onStage = !l->node_ || l->node_->isRunning();
                if (claimed && l->registered_ && onStage) l->claimed_.emplace_back(touch);
                if (claimed && l->swallow_) break;
            } else {
                auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
                if (it == l->claimed_.end()) continue;
                if (finishing) l->claimed_.erase(it);
                if (active) {
                    event.setCurrentTarget(l->node_);
                    const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                          : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                                 : l->onTouchCancelled;
                    if (handler) handler(touch, &event);
                }
                if (l->swallow_) break;
            }
            if (event.isStopped()) break;
        }
        if (event.isStopped()) break;
    }
    if (finishing) cancelUnreachedClaims();

    --dispatching_;
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    if (!enabled_) return;
    ++dispatching_;
    std::unordered_map<const Node*, DrawRank> ranks;
    int next = 0;
    if (sceneRoot_) rankNodes(sceneRoot_, false, next, ranks);
    std::vector<RefPtr<EventListener>> hold;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || l->type_ != EventListener::Type::KEYBOARD) continue;
        if (l->node_ && !ranks.count(l->node_)) continue;
        hold.emplace_back(l);
    }
    std::stable_sort(hold.begin(), hold.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         auto key = [&](const EventListener* l) {
                             // Fixed priorities around the scene graph's 0, scene-graph listeners front
                             // first.
                             if (!l->node_) return std::pair<int, int>(l->fixedPriority_, 0);
                             return std::pair<int, int>(0, -ranks[l->node_].rank);
                         };
                         return key(a.get()) < key(b.get());
                     });
    for (auto& holder : hold) {
        auto* l = static_cast<EventListenerKeyboard*>(holder.get());
        if (!l->registered_ || !l->enabled_ || l->paused_) continue;
        event.setCurrentTarget(l->node_);
        const auto& handler = event.isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(event.getKeyCode(), &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) sweep();
}

}  // namespace engine
