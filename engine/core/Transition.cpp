/*
 * Plays the change between two scenes by keeping both alive inside a third. initWithDuration picks
 * the scenes, onEnter starts the incoming one and turns event dispatch off, and finish asks the
 * director to put the incoming scene in place. onExit then completes the enter and exit calls that
 * onEnter left half done. The fade drives this from its own update, with a coloured layer as the
 * curtain.
 */
#include "engine/core/Transition.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    duration_ = std::max(duration, 0.0f);
    inScene_ = incoming;
    outScene_ = Director::getInstance()->getRunningScene();
    if (!outScene_) {
        // Nothing to leave: an empty stand-in keeps the play symmetric.
        outScene_ = Scene::create();
        outScene_->onEnter();
    }
    // A change from a scene to itself is refused, since it would be entered and exited at once.
    return inScene_.get() != outScene_.get();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    cleanupOutScene_ = director->isSendCleanupToScene();
    director->getEventDispatcher()->setEnabled(false);
    // Only the first half of the exit is sent here. The outgoing scene keeps running until onExit
    // sends the rest.
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Dispatch is back on before the incoming scene hears that the transition has finished.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutScene_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The scenes are not children of the transition, so they are drawn by hand, the outgoing one
    // first. The transition's own children, such as the curtain, come last and cover both.
    if (outScene_->isVisible()) outScene_->visit(renderer, parentTransform);
    if (inScene_->isVisible()) inScene_->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform);
}

void TransitionScene::finish() {
    // Both are shown again because hideOutShowIn left the outgoing scene hidden, and it may be
    // used again.
    inScene_->setVisible(true);
    outScene_->setVisible(true);
    Director::getInstance()->replaceSceneAfterTransition(inScene_.get());
}

void TransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    outScene_->setVisible(false);
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    return createWithInit<TransitionFade>(&TransitionFade::initWithColor, duration, incoming, color);
}

bool TransitionFade::initWithColor(float duration, Scene* incoming, const Color3B& color) {
    color_ = color;
    return initWithDuration(duration, incoming);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    curtain_ = LayerColor::create(Color4B(color_, 0));
    addChild(curtain_, 2);
    inScene_->setVisible(false);
    elapsed_ = 0;
    swapped_ = false;
    // Timed by our own update rather than actions, so the core needs no action library.
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    const double half = duration_ / 2.0;
    // With a duration of 1, half is 0.5 and 0.25 elapsed gives opacity 127. With a duration of 0
    // neither fade branch is entered, so nothing divides by zero and the first update finishes.
    if (elapsed_ + kTimeEpsilon < half) {
        curtain_->setOpacity(static_cast<uint8_t>(255 * elapsed_ / half));
        return;
    }
    // The scenes change places once, at the middle, when the curtain hides them. A long dt may
    // jump straight here.
    if (!swapped_) {
        swapped_ = true;
        hideOutShowIn();
    }
    const double rest = elapsed_ - half;
    if (rest + kTimeEpsilon < half) {
        curtain_->setOpacity(static_cast<uint8_t>(255 * (1 - rest / half)));
        return;
    }
    curtain_->setOpacity(0);
    unscheduleUpdate();
    finish();
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (curtain_) {
        removeChild(curtain_, true);
        curtain_ = nullptr;
    }
}

}  // namespace engine
