#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every action of every node, once per frame, targets in the order their first action
// arrived. Actions started during a step, on any node, wait for the next step.
class ActionManager {
public:
    ~ActionManager();

    // Starts the action on the target at once (it captures its start values now).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // For a node's destructor: lets go of its actions without their stop(), which may touch the
    // (already half-destroyed) node.
    void forgetTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;        // null once the node is gone
        std::vector<Action*> actions;  // retained; null once removed
        bool paused = false;
        bool holed = false;  // a removed action has left a null in the list
    };
    static std::size_t runningCount(const Element& element);
    Element* findElement(const Node* target) const;
    void removeActionAt(Element& element, std::size_t index, bool stop = true);
    void prefetchAhead(std::size_t element, std::size_t count) const;
    void sweep();

    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
    // Each list's length when the step began, kept between frames for its memory.
    std::vector<std::size_t> actionCounts_;
    // The elements with removed actions left to sweep: most frames remove a few actions or none.
    std::vector<Element*> holed_;
};

}  // namespace engine
