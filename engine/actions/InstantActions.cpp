/*
 * One-shot actions that do their whole work in update() and ignore the progress passed in. Each
 * acts only while it has a target, and keeps no record of having fired, so every further update()
 * would act again. Clones are built through create() from the stored settings alone and so carry
 * no target over.
 */
#include "engine/actions/InstantActions.h"

#include <utility>

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createAutoreleased<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}

CallFunc* CallFunc::clone() const {
    return create(callback_);
}

void CallFunc::update(float) {
    // An empty std::function would throw when called, so a missing callback is skipped and the
    // action does nothing.
    if (target_ && callback_) callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createAutoreleased<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    callback_ = std::move(callback);
    return true;
}

CallFuncN* CallFuncN::clone() const {
    // Copies the std::function, so whatever the callback captured by value is copied for the clone
    // as well.
    return create(callback_);
}

void CallFuncN::update(float) {
    if (target_ && callback_) callback_(target_);
}

Show* Show::create() {
    return createAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

void ToggleVisibility::update(float) {
    // Depends on the current state, unlike Show and Hide: a second update() would undo the first.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    // Must stay the last step: with cleanup the removal stops this action too, so no member should
    // be used afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
