/*
 * Supplies the base life cycle of actions: startWithTarget() sets the target and, for timed and
 * instant ones, resets the progress; step() then leads to update(), and isDone() tells when to
 * stop. A plain Action counts as done from the outset.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

bool ActionInterval::isDone() const {
    return done_;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float progress = 1;
    // With a duration of 1, an elapsed time of 0.999995 is within the epsilon, so progress stays
    // 1. A zero duration finishes on its first step.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) {
        progress = static_cast<float>(elapsed_ / duration_);
    }
    // Set before update(), so isDone() already answers true during the final update.
    if (progress >= 1) done_ = true;
    update(std::clamp(progress, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
