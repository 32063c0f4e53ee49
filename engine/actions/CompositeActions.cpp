/*
 * Runs child actions on a clock of their own: most containers here turn the progress they are
 * given back into seconds, then hand each child its share as a fraction. RepeatForever has no end
 * to measure progress against, so it counts time in step() instead. A child goes through
 * startWithTarget(), update() and stop() in that order, and its target tells whether it is still
 * running. After each call into a child that may run a call-back, target_ is read again, since a
 * cleared one means the container was stopped meanwhile.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::vector<RefPtr<FiniteTimeAction>> takeUntilNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> taken;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        taken.emplace_back(action);
    }
    return taken;
}

// The copies come back as bare pointers; the init() they are passed on to takes the references
// that keep them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}

// The container's time, clamped to its span.
double timeAt(float progress, float duration) {
    // An easing can push progress outside 0 to 1: 1.1 over 2 s gives 2 here, not 2.2.
    return std::clamp(static_cast<double>(progress) * duration, 0.0, static_cast<double>(duration));
}

// Children may end up to kTimeEpsilon early, so the next one can see a slightly negative time; the
// clamp turns that into 0. Callers get here only with a duration above zero, which keeps the
// division valid.
float fraction(double time, double duration) {
    return static_cast<float>(std::clamp(time / duration, 0.0, 1.0));
}

}  // namespace

// --- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = takeUntilNull(actions);
    double end = 0;
    for (const auto& action : actions_) {
        end += action->getDuration();
        // Running totals: children of 1 s, 0 s and 2 s give 1, 1 and 3.
        ends_.push_back(end);
    }
    enter(0);
    return initWithDuration(static_cast<float>(end));
}

Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    enter(0);
    if (running_) running_->startWithTarget(target);
}

// An index past the last child, or an empty list, leaves running_ null, which ends the loop in
// update(). running_ holds no reference; actions_ keeps the child alive.
void Sequence::enter(std::size_t index) {
    current_ = index;
    if (index >= actions_.size()) {
        running_ = nullptr;
        return;
    }
    running_ = actions_[index].get();
    runningBegin_ = index == 0 ? 0 : ends_[index - 1];
    runningEnd_ = ends_[index];
}

void Sequence::stop() {
    // current_ may be past the end, and a child that has already stopped has no target, so both
    // are checked before stopping it.
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    const double time = timeAt(progress, duration_);
    // With children of 1 s, 0 s and 2 s, a jump to 1.5 s finishes the first, fires the second and
    // starts the third at (1.5 - 1) / 2 = 0.25.
    while (FiniteTimeAction* action = running_) {
        if (time + kTimeEpsilon < runningEnd_) {
            action->update(fraction(time - runningBegin_, action->getDuration()));
            return;
        }
        action->update(1);
        if (!target_) return;
        action->stop();
        if (!target_) return;
        enter(current_ + 1);
        // Started only after the previous child has reached its end, so a child that reads its
        // start value from the node sees the final result.
        if (running_) running_->startWithTarget(target_);
    }
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = takeUntilNull(actions);
    float longest = 0;
    for (const auto& action : actions_)
        longest = std::max(longest, action->getDuration());
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (const auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& action : actions_) {
        // Shorter children have already been stopped by update() and must not be stopped twice.
        if (action->getTarget()) action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    const double time = timeAt(progress, duration_);
    for (const auto& action : actions_) {
        // A child whose target is gone has finished.
        if (!action->getTarget()) continue;
        const double duration = action->getDuration();
        if (time + kTimeEpsilon >= duration) {
            action->update(1);
            if (!target_) return;
            action->stop();
        } else {
            action->update(fraction(time, duration));
        }
        if (!target_) return;
    }
}

// --- Repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat needs an action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finishedRuns_ = 0;
    // With zero times the inner action is never started, and update() never touches it.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    const double time = timeAt(progress, duration_);
    const double runLength = inner_->getDuration();
    // Three runs of 0.5 s at time 1.2 complete two runs and leave the third at 0.4. For an instant
    // action runLength is 0, so the condition holds until the count is reached.
    while (finishedRuns_ < times_ && time + kTimeEpsilon >= runLength * (finishedRuns_ + 1)) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        if (!target_) return;
        // No restart after the last run, so the inner action stays stopped.
        if (++finishedRuns_ < times_) inner_->startWithTarget(target_);
    }
    if (finishedRuns_ < times_) inner_->update(fraction(time - runLength * finishedRuns_, runLength));
}

// --- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever needs an action to repeat");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    runTime_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

bool RepeatForever::restartInner() {
    // The run is brought to its exact end before the restart, so the next one begins from there.
    inner_->update(1);
    if (!target_) return false;
    inner_->stop();
    if (!target_) return false;
    inner_->startWithTarget(target_);
    return true;
}

void RepeatForever::step(float dt) {
    elapsed_ += dt;
    const double runLength = inner_->getDuration();
    // Below the epsilon a run would end as soon as it starts: one run per step, never a loop
    // without end.
    if (runLength <= kTimeEpsilon) {
        restartInner();
        return;
    }
    runTime_ += dt;
    while (runTime_ + kTimeEpsilon >= runLength) {
        if (!restartInner()) return;
        // Subtracting instead of zeroing carries the excess over: 0.9 s plus a 0.3 s step ends a 1
        // s run and puts the next at 0.2.
        runTime_ -= runLength;
    }
    inner_->update(fraction(runTime_, runLength));
}

}  // namespace engine
