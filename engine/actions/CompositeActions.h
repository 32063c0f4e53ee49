#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace engine {

// Actions made of other actions. They run their children on time (progress x duration), with
// kTimeEpsilon at every boundary, so children end on the frame where their time is reached
// despite float steps. Time is clamped to the container's span: an overshooting easing on a
// container runs its children no further than their ends. A child's call-back may stop the
// container (e.g. by removing the node with cleanup); the container then returns at once and
// leaves its children alone.

// Runs its actions one after another. A step that crosses several of them finishes each in
// turn, so no instant action is skipped or fired twice. A null entry ends the list, so
// Sequence::create(a, b, nullptr) is the same as Sequence::create(a, b).
class Sequence : public ActionInterval {
public:
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Sequence() = default;

protected:
    ~Sequence() override = default;

private:
    // Makes actions_[current_] the running one, with its span kept at hand: a frame steps a thousand
    // sequences, and their lists lie elsewhere in memory.
    void enter(std::size_t index);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // each action's end time from the start of the sequence
    std::size_t current_ = 0;   // the running action; actions_.size() once all have finished
    FiniteTimeAction* running_ = nullptr;
    double runningBegin_ = 0, runningEnd_ = 0;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Spawn() = default;

protected:
    ~Spawn() override = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

// Runs an action a number of times back to back (an instant one all in one step).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Repeat() = default;

protected:
    ~Repeat() override = default;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned finishedRuns_ = 0;
};

// Runs an action again and again until stopped. Time past the end of one run counts in the
// next, so a repeated 1 s action keeps to whole seconds. An inner action of no duration runs
// once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    RepeatForever() = default;

protected:
    ~RepeatForever() override = default;

private:
    // Ends the current run and starts the next; false if that stopped this action.
    bool restartInner();

    RefPtr<ActionInterval> inner_;
    double runTime_ = 0;
};

}  // namespace engine
