/*
 * Plays an interval action over its own duration at a changing pace. Start, stop and update reach
 * the wrapper, which hands them on to the inner action; update sends progress strictly between 0
 * and 1 through the subclass's ease() on the way. Apart from the stored rate, the subclasses
 * differ only in that curve. Cloning one clones the inner action too, so each copy drives an
 * action of its own.
 */
#include "engine/actions/Easing.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr double kBackOvershoot = 1.70158;

}  // namespace

// Null fails before inner_ is set. The other methods use inner_ unchecked, so an ease must not be
// run or cloned after a failed init.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("an easing needs an action to ease");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is stopped only while it has a target, since it may not have started yet.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) {
    if (!target_) return;
    // The ends skip ease() because some curves miss them: EaseExponentialIn gives 0.999 at 1.
    inner_->update(progress == 0 || progress == 1 ? progress : ease(progress));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}

EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}

float EaseInOut::ease(float t) const {
    // With rate 2, t = 0.25 doubles to 0.5 and gives 0.125; t = 0.75 doubles to 1.5 and gives
    // 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialIn>(action);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(inner_->clone());
}

float EaseExponentialIn::ease(float t) const {
    return static_cast<float>(std::exp2(10.0 * (t - 1)) - 0.001);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(inner_->clone());
}

float EaseExponentialOut::ease(float t) const {
    return static_cast<float>(1 - std::exp2(-10.0 * t));
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialInOut>(action);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
    return create(inner_->clone());
}

float EaseExponentialInOut::ease(float t) const {
    const double doubled = 2.0 * t;
    // Both branches tend to 0.5 at the middle, so the curve has no jump there.
    if (doubled < 1) return static_cast<float>(0.5 * std::exp2(10 * (doubled - 1)));
    return static_cast<float>(0.5 * (2 - std::exp2(-10 * (doubled - 1))));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

float EaseBackIn::ease(float t) const {
    const double o = kBackOvershoot;
    return static_cast<float>(t * t * ((o + 1) * t - o));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

float EaseBackOut::ease(float t) const {
    const double o = kBackOvershoot;
    // s runs from -1 to 0, which makes the curve equal to 1 - EaseBackIn(1 - t).
    const double s = t - 1.0;
    return static_cast<float>(s * s * ((o + 1) * s + o) + 1);
}

}  // namespace engine
