/*
 * Changes a node's position, scale, rotation or opacity over time, or just waits. init() stores
 * the goal, startWithTarget() reads the node's current value, and update() sets a value computed
 * from the start, the goal and the progress, so startWithTarget() has to come before the first
 * update(). Progress may leave the range 0 to 1 under an easing such as EaseBackOut, and the value
 * then runs past its ends. Clones copy the goal but not the start value.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (!target_) return;
    // Computed from start_ each time, so rounding errors don't build up, but a position set by
    // others in between is overwritten. From x = 10 to x = 30, progress 0.25 gives 15.
    target_->setPosition(start_ + (end_ - start_) * progress);
}

MoveBy* MoveBy::create(float duration, const Vec2& offset) {
    return createAutoreleased<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, const Vec2& offset) {
    offset_ = offset;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, offset_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Equal to start_ so that the first update() sees only movement made by others since the
    // start.
    previous_ = start_;
}

void MoveBy::update(float progress) {
    if (!target_) return;
    // Whatever moved the node since the last update() is added to start_. With an offset of 100
    // from 0, progress 0.1 sets 10; if something else then moves the node to 15, start_ becomes 5
    // and progress 0.2 sets 25.
    start_ += target_->getPosition() - previous_;
    // Kept for the next call, which measures outside movement against it.
    previous_ = start_ + offset_ * progress;
    target_->setPosition(previous_);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    target_->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    // Only the factors are stored here; the end scale is unknown until a node is given, so
    // ScaleTo::init is not used.
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, not endX_ and endY_, which belong to the node this action last started
    // on.
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Has to run first, as it reads the start scale that the ends are worked out from. A node at
    // scale 2 with factor 1.5 ends at 3, and ScaleTo::update does the rest.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign: 725 becomes 5 and -370 becomes -10. A node at 450 told to turn to 90
    // starts from 90 and so doesn't visibly turn.
    start_ = std::fmod(target->getRotation(), 360.0f);
}

void RotateTo::update(float progress) {
    if (!target_) return;
    target_->setRotation(start_ + (end_ - start_) * progress);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    degrees_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, degrees_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced modulo 360, so turns add up: 350 plus 90 ends at 440.
    start_ = target->getRotation();
}

void RotateBy::update(float progress) {
    if (!target_) return;
    target_->setRotation(start_ + degrees_ * progress);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (!target_) return;
    // Clamped because an overshooting easing would otherwise wrap the byte around.
    const float opacity = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * progress;
    // Rounded rather than cut off: halfway from 255 to 0 is 127.5, which becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

bool FadeIn::init(float duration) {
    // Only the goal is fixed. The fade begins at the node's current opacity, so a node already at
    // 255 shows no change.
    return FadeTo::init(duration, 255);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

bool FadeOut::init(float duration) {
    return FadeTo::init(duration, 0);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

// There is no update() here because only the duration matters; the node is left alone.
bool DelayTime::init(float duration) {
    return initWithDuration(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace engine
