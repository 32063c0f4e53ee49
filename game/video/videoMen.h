#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine
class VideoGodOwner;

// The video god: a figure swaying at the top right of the battle screen, whom a tap turns into the
// reward dialog. He comes once the countdown of 600 s has run out, the tutorial is over, no super
// hero fights and some network has an ad to show; the countdown restarts when he comes and runs
// only while he is away. It is kept in the store ("GOD_CAN_CREATE_TIME_COURT") every 5 s while it
// runs, so closing the app does not bring him back early.
//
// The holder stands in the battle view's root, outside the scrolling battlefield, so the god keeps
// his place on the screen while the battlefield scrolls. Main thread only.
class videoMen {
public:
    static constexpr float kInterval = 600;

    explicit videoMen(VideoGodOwner& owner);
    ~videoMen();
    videoMen(const videoMen&) = delete;
    videoMen& operator=(const videoMen&) = delete;

    // The battle layer, whose grandparent (the battle view's root) takes the holder when the god
    // first comes; the countdown as stored.
    void init(engine::Node* battleLayer);
    // Every frame: the countdown while no god is up, the appearance, and the god's leaving when
    // the super hero is called.
    void Process(float dt);
    void saveTimeProcess(float dt);
    void create();
    void moveActionCallBack(engine::Ref* sender);
    void removeGodCallBack(engine::Ref* sender);
    void touchGod();
    // The god takes taps (from the frame after he was placed).
    bool godCreatedFlag() const { return state == 2; }
    // The holder's place: the god's sway is not part of his tap box.
    engine::Vec2 getGodPos(float unused) const;
    // The god's picture, unscaled; zero while he is away.
    engine::Size getContentSize() const;

    // 0 away, 1 placed but not yet taking taps, 2 taking taps.
    int32_t state = 0;
    engine::Sprite* godSprite = nullptr;
    engine::RefPtr<engine::Node> holder;
    float countdown = 0;
    float saveTimer = 0;
    engine::Node* layer = nullptr;

private:
    bool adAvailable() const;

    VideoGodOwner& owner_;
};
