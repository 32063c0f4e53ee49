/*
 * Keeps the scene stack apart from the scene that is on stage and brings the two together once per
 * frame. Requests edit the stack and move removed scenes, with the reference the stack held, to a
 * leaving list. A scene can thus be held twice, once for its place on the stack or in that list
 * and once for running, and each reference is released where that role ends.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture2D.h"
#include "engine/core/Transition.h"
#include "engine/core/View.h"

namespace engine {

Director* Director::getInstance() {
    return Singleton<Director>::get();
}

bool Director::hasInstance() {
    return Singleton<Director>::find() != nullptr;
}

void Director::destroyInstance() {
    Singleton<Director>::destroy();
}

Director::Director()
    : view_(std::make_unique<View>()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()),
      renderer_(std::make_unique<NullRenderer>()) {}

Director::~Director() {
    // Scenes leave the stage while the director is still whole; then the pool lets go of
    // whatever was created this frame.
    view_->cancelAllTouches();
    // The pointer is kept for comparison only: endRunningScene() has cleaned this scene up, so if
    // it also waits in the leaving list it is released there without a second cleanup.
    Scene* ended = runningScene_;
    endRunningScene();
    releaseLeavingScenes(ended);
    for (Scene* scene : sceneStack_) {
        scene->cleanup();
        scene->release();
    }
    sceneStack_.clear();
    AutoreleasePool::instance().drain();
    textureCache_->removeAllTextures();
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null falls back to the renderer that draws nothing, so mainLoop() can use renderer_ without
    // a check.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

Size Director::getWinSize() const {
    return view_->getDesignResolutionSize();
}
FrameArea Director::frameArea() const {
    FrameArea area;
    area.designSize = getWinSize();
    // The view keeps the viewport in frame pixels from the top; frames count from the bottom.
    const Rect& viewport = view_->getViewportRect();
    area.viewportX = static_cast<int>(std::lround(viewport.origin.x));
    area.viewportWidth = static_cast<int>(std::lround(viewport.size.width));
    area.viewportHeight = static_cast<int>(std::lround(viewport.size.height));
    // With a frame 640 high and a viewport 500 high that starts 30 from the top, the bottom edge
    // lies at 640 - 30 - 500 = 110.
    area.viewportY = static_cast<int>(
        std::lround(view_->getFrameSize().height - viewport.origin.y - viewport.size.height));
    return area;
}

Size Director::getVisibleSize() const {
    return view_->getVisibleSize();
}
Vec2 Director::getVisibleOrigin() const {
    return view_->getVisibleOrigin();
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return {glPoint.x, getWinSize().height - glPoint.y};
}

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_ || !sceneStack_.empty()) return;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == sceneStack_.back()) return;
    scene->retain();
    // The stack's reference moves to the leaving list along with the pointer, so the old scene
    // needs neither retain nor release here.
    leavingScenes_.push_back(sceneStack_.back());
    sceneStack_.back() = scene;
}

void Director::replaceSceneAfterTransition(Scene* scene) {
    replaceScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    sceneStack_.push_back(scene);
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    leavingScenes_.push_back(sceneStack_.back());
    sceneStack_.pop_back();
}

void Director::popToRootScene() {
    while (sceneStack_.size() > 1) {
        leavingScenes_.push_back(sceneStack_.back());
        sceneStack_.pop_back();
    }
}

bool Director::isOnStack(const Scene* scene) const {
    return std::find(sceneStack_.begin(), sceneStack_.end(), scene) != sceneStack_.end();
}

void Director::applySceneChanges() {
    Scene* next = sceneStack_.empty() ? nullptr : sceneStack_.back();
    Scene* previous = runningScene_;
    // Pushing B over A and popping it again within one frame ends here: A never leaves the stage,
    // and B is cleaned up and released without having entered.
    if (next == previous) {
        releaseLeavingScenes(nullptr);
        return;
    }
    // Set before the hooks below run, so they can read it through isSendCleanupToScene(). When B
    // is pushed over A, A is still on the stack and the flag is false.
    sendCleanupToScene_ = previous && !isOnStack(previous);
    // A transition takes the running scene off the stage itself when it ends.
    if (previous && dynamic_cast<TransitionScene*>(next) == nullptr) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (sendCleanupToScene_) previous->cleanup();
    }
    runningScene_ = next;
    eventDispatcher_->setSceneRoot(next);
    // The type has to be read before the release below, which may destroy the scene.
    bool previousIsTransition = dynamic_cast<TransitionScene*>(previous) != nullptr;
    if (previous) previous->release();
    releaseLeavingScenes(previous);
    if (!next) return;
    // The stack's reference has kept the scene alive so far. This one stands for running, so a
    // scene that pops itself in onEnter() is not freed under the call.
    next->retain();
    // A scene that follows a transition entered when the transition began.
    if (!previousIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::releaseLeavingScenes(const Scene* done) {
    // Cleanup may ask for further scene changes. Taking the list first keeps the loop off a vector
    // that could grow, and new entries wait for the next round.
    std::vector<Scene*> leaving = std::move(leavingScenes_);
    leavingScenes_.clear();
    for (Scene* scene : leaving) {
        // A scene popped and pushed again is still in use.
        if (scene != done && !isOnStack(scene)) scene->cleanup();
        scene->release();
    }
}

void Director::endRunningScene() {
    if (!runningScene_) return;
    runningScene_->onExitTransitionDidStart();
    runningScene_->onExit();
    runningScene_->cleanup();
    runningScene_->release();
    runningScene_ = nullptr;
    eventDispatcher_->setSceneRoot(nullptr);
}

void Director::runAfterNextDraw(std::function<void()> callback) {
    afterDraw_.push_back(std::move(callback));
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    MainThreadQueue::runPending();
    // Runs after the queue, so a scene requested by a posted task enters in this same frame, while
    // one requested by an action waits for the next.
    applySceneChanges();

    deltaTime_ = dt;
    scheduler_->beginFrame();
    actionManager_->update(dt);
    scheduler_->update(dt);

    renderer_->beginFrame(clearColor_, frameArea());
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::IDENTITY);
    renderer_->endFrame();
    if (!afterDraw_.empty()) {
        // A callback that registers another one adds to the emptied member, so the new one runs
        // after the following frame.
        auto callbacks = std::move(afterDraw_);
        afterDraw_.clear();
        for (auto& callback : callbacks)
            callback();
    }

    AutoreleasePool::instance().drain();
    ++totalFrames_;
}

}  // namespace engine
