#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class LayerColor;

// A scene that plays the change from the running scene to a new one. While it plays both
// scenes run and touches are off; when it ends the new scene takes its place.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    Scene* getInScene() const { return inScene_.get(); }
    float getDuration() const { return duration_; }

protected:
    // Hands the window to the incoming scene.
    void finish();
    void hideOutShowIn();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool cleanupOutScene_ = true;
};

// Fades the running scene out to a colour, then the new scene in from it, half the time each.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::BLACK);
    bool initWithColor(float duration, Scene* incoming, const Color3B& color);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    Color3B color_;
    LayerColor* curtain_ = nullptr;
    double elapsed_ = 0;
    bool swapped_ = false;
};

}  // namespace engine
