#pragma once

#include <memory>

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine
class VideoGodOwner;
class videoDialog;
class videoMen;

// The rewarded video on the battle screen: the video god and the reward dialog he opens. The
// battle view makes it with itself as the owner, calls init once with the battle layer, runs
// videoProcess every frame and passes it every touch after the battlefield; the main scene adds
// the dialog's root (getVideoDialog) at z 3010. Main thread only.
class videoManager {
public:
    explicit videoManager(VideoGodOwner& owner);
    ~videoManager();
    videoManager(const videoManager&) = delete;
    videoManager& operator=(const videoManager&) = delete;

    void init(engine::Node* battleLayer);
    engine::Node* getVideoDialog() const;
    void videoProcess(float dt);
    // A tap inside the god's box opens the reward dialog. True while the god takes taps and no
    // dialog is open, wherever the touch is; the offset plays no part (the god does not scroll).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event, float offset);
    void onTouchMoved(engine::Touch* touch, engine::Event* event, float offset) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event, float offset) {}
    void onTouchCancelled(engine::Touch* touch, engine::Event* event, float offset) {}
    bool isShown() const;

    std::unique_ptr<videoMen> men;
    std::unique_ptr<videoDialog> dialog;

private:
    VideoGodOwner& owner_;
};
