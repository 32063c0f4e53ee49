#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    sweep();
}

std::size_t ActionManager::runningCount(const Element& element) {
    // Removed actions leave null slots until the sweep, so the size of the list could be too high.
    return static_cast<std::size_t>(std::count_if(element.actions.begin(), element.actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// `paused` counts only when the target has no running actions; otherwise the element keeps its
// present state, whatever is passed.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = findElement(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        elements_.push_back(element);
        byTarget_[target] = element;
    } else if (getNumberOfRunningActionsInTarget(target) == 0) {
        // Only removed actions are left (a sweep is pending): the element starts afresh.
        element->paused = paused;
    }
    // The list's own reference, given back by the release() in removeActionAt().
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, std::size_t index, bool stop) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    if (!element.holed) {
        element.holed = true;
        holed_.push_back(&element);
    }
    if (stop) {
        action->stop();
    } else {
        action->Action::stop();  // only forgets the target
    }
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* element : elements_) {
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i] == action) {
                removeActionAt(*element, i);
                // The sweep may delete this element and shift elements_, so the loops must not go
                // on after it.
                if (!updating_) sweep();
                return;
            }
        }
    }
}

// Removes only the first action with the tag, in the order they were added;
// removeAllActionsByTag() takes the rest too.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
            break;
        }
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeActionAt(*element, i);
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i)
        removeActionAt(*element, i);
    if (!updating_) sweep();
}

void ActionManager::forgetTarget(const Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i)
        removeActionAt(*element, i, false);
    // The address goes at once: a node born there within this step gets an element of its own.
    byTarget_.erase(target);
    // A step under way may still reach this element, but it finds only null slots there and passes
    // over them.
    element->target = nullptr;
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    for (Element* element : elements_) {
        for (std::size_t i = 0; i < element->actions.size(); ++i)
            removeActionAt(*element, i);
    }
    if (!updating_) sweep();
}

// The pointer is not retained for the caller, who must retain it to keep it past the action's
// removal.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = findElement(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

// Paused actions count as well, since only null slots are left out.
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = findElement(target);
    return element ? runningCount(*element) : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    for (const Element* element : elements_)
        total += runningCount(*element);
    return total;
}

// Without an element nothing is remembered: a node with no actions takes its state from the next
// addAction().
void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = findElement(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Only what was running when the step began takes part: an action started by a call-back,
    // on any node, waits for the next step. Elements and their lists only grow until the sweep.
    std::vector<std::size_t>& actionCounts = actionCounts_;
    actionCounts.clear();
    for (const Element* element : elements_)
        actionCounts.push_back(element->actions.size());
    const std::size_t count = actionCounts.size();
    for (std::size_t e = 0; e < count; ++e) {
        prefetchAhead(e, count);
        Element* element = elements_[e];
        for (std::size_t i = 0; i < actionCounts[e]; ++i) {
            // Re-check each time: an earlier action's call-back may pause, stop or free things.
            if (element->paused) break;
            Action* action = element->actions[i];
            if (!action) continue;
            // Hold the node and the action, so a call-back that removes its own target (or
            // stops this action) cannot free them under our feet.
            RefPtr<Node> holdTarget(element->target);
            RefPtr<Action> holdAction(action);
            action->step(dt);
            if (element->actions[i] == action && action->isDone()) removeActionAt(*element, i);
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::prefetchAhead(std::size_t e, std::size_t count) const {
    // An element, its list and its first action lie apart in memory, and a step waits on each in
    // turn: ask for them a few elements ahead, each as soon as the one before has arrived.
    if (e + 6 < count) __builtin_prefetch(elements_[e + 6]);
    if (e + 4 < count) __builtin_prefetch(elements_[e + 4]->actions.data());
    if (e + 2 < count) {
        const Element* ahead = elements_[e + 2];
        if (!ahead->actions.empty() && ahead->actions.front()) {
            __builtin_prefetch(ahead->actions.front());
            __builtin_prefetch(ahead->target);
        }
    }
}

void ActionManager::sweep() {
    bool emptied = false;
    for (Element* element : holed_) {
        element->holed = false;
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            auto it = byTarget_.find(element->target);
            if (it != byTarget_.end() && it->second == element) byTarget_.erase(it);
            emptied = true;
        }
    }
    holed_.clear();
    if (!emptied) return;
    // The others keep their order.
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](Element* element) {
                                       if (!element->actions.empty()) return false;
                                       delete element;
                                       return true;
                                   }),
                    elements_.end());
}

}  // namespace engine
