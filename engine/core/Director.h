#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/Renderer.h"

namespace engine {

template <typename T>
class Singleton;

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the frame loop and the scene stack. A frame: tasks posted from other threads, any scene
// change asked for during the previous frame, actions, schedules, drawing, then the autorelease
// pool. Scene changes never happen inside a callback: a request only edits the stack, and the
// start of the next frame brings the stage in line with it, so requests made together end as if
// made one after the other. Then the running scene leaves the stage unless it is still on top
// (cleaned up if it has left the stack, kept for later if it is only covered), every scene that
// left the stack is cleaned up and let go, and the new top enters.
class Director {
public:
    static Director* getInstance();
    static bool hasInstance();
    // Tears everything down (scenes, schedules, actions, listeners, textures); the next
    // getInstance() starts afresh. Used between tests and at exit.
    static void destroyInstance();

    View* getView() const { return view_.get(); }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }
    // The director owns its renderer; the default draws nothing.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return renderer_.get(); }

    // The window in design points (the design resolution after its policy).
    Size getWinSize() const;
    // What a frame draws: the window's design area on the view's viewport.
    FrameArea frameArea() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View points (y down from the top) to design points (y up), and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_; }
    std::size_t getSceneStackSize() const { return sceneStack_.size(); }
    // During a scene change: whether the scene that was running has left the stack for good.
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // A finished transition hands over to its incoming scene.
    void replaceSceneAfterTransition(Scene* scene);

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    const Color4B& getClearColor() const { return clearColor_; }

    // One frame of dt seconds. Does nothing while the animation is stopped.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }
    // Runs once after the next frame has been drawn (screen capture reads the pixels then).
    void runAfterNextDraw(std::function<void()> callback);

    ~Director();

private:
    friend class Singleton<Director>;
    Director();
    void applySceneChanges();
    bool isOnStack(const Scene* scene) const;
    // The running scene leaves the stage for good.
    void endRunningScene();
    // Cleans up the scenes that left the stack (but `done`, cleaned up already) and lets them go.
    void releaseLeavingScenes(const Scene* done);

    std::unique_ptr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<Renderer> renderer_;

    std::vector<Scene*> sceneStack_;     // retained
    std::vector<Scene*> leavingScenes_;  // retained: off the stack since the last scene change
    Scene* runningScene_ = nullptr;      // retained
    bool sendCleanupToScene_ = false;

    double animationInterval_ = 1.0 / 60;
    bool animating_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
    std::vector<std::function<void()>> afterDraw_;
};

}  // namespace engine
