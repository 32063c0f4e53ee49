#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/scrollview/ScrollView.h"
#include "game/video/VideoGodOwner.h"

namespace engine {
class Event;
class Layer;
class Node;
class Texture2D;
class Touch;
}  // namespace engine
class BattleOwner;
class LayerManager;
class PagedScrollView;
class videoManager;

// The battle view: the vertically scrolling window onto the battlefield, which is
// L x 250 + 1155 points high at stage L; offset 0 shows the mother base at the bottom and the
// lowest offset the monster at the top. It builds the battle layer (wall, ground, battlefield)
// inside a paged scroll view with snapping off, with two columns of warning bars fixed on the
// screen above it.
//
// Each frame (update) it switches the touch back on, runs the battle tick, makes the next
// monster in the frame of a kill (and 1 s later captures the battlefield for the victory screen),
// scrolls the warning bars, runs the focus scroll to a falling fireball, and holds the view at
// the top while the super hero works and where the tutorial pins it. The focus scroll ends at
// its target, when no fireball is left in flight, or when the view can go no further. The video
// god's countdown runs after the next monster; the god hears every touch after the battlefield.
//
// The main scene makes it with itself as the owner, calls init (once: a second is refused with a
// log line), adds rootNode at z 0, calls update every frame and passes its touches to the four
// handlers. Main thread only.
//
// Lifetimes: the view owns the battlefield's owner and retains rootNode, above the scroll view and
// the battle layer. The main scene may keep rootNode after the view is destroyed, but what it keeps
// calls into nothing: the destructor takes the view off the scroll view's delegate and cleans rootNode
// up (every action, schedule and touch listener below it stops) before the battlefield's owner goes,
// which does the same for its own roots. Every call-back of the battle follows that rule, and is
// guarded by its object's lifeline besides; see LayerManager.h.
class GameNode final : public engine::ScrollViewDelegate, public VideoGodOwner {
public:
    explicit GameNode(BattleOwner& owner);
    ~GameNode() override;
    GameNode(const GameNode&) = delete;
    GameNode& operator=(const GameNode&) = delete;

    void init();
    void update(float dt);
    // Each passes the touch to the battlefield with the offset now.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    float GetOffsetY() const;
    // The top of the battlefield.
    float GetMinOffsetY() const;
    // The view's dragging together with the battlefield's menus.
    void setTouchEnable(bool on);
    void setWarningEnable(bool on);
    void movetoEmemy();
    void MoveToEnemyAction();
    // Nothing while a move is under way (0.5 s) or the hero works.
    void moveToTop();
    void moveToBottom();
    void isPressMoveBtnCallback(engine::Ref* sender) { moving = false; }
    // Draws the running scene into a render texture of the screen's size for the victory screen.
    void captureAndSdImg();
    void addWarningEffect();

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override {}

    // VideoGodOwner.
    bool checkUsingSpUnit() const override;
    bool isTutorialFinished() const override;

    std::unique_ptr<LayerManager> layerManager;
    // The video god and the reward dialog.
    std::unique_ptr<videoManager> videoMgr;
    engine::RefPtr<engine::Node> rootNode;
    bool warningOn = false;
    bool moving = false;
    PagedScrollView* scrollView = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> rightBars;
    std::vector<engine::RefPtr<engine::Sprite>> leftBars;
    // 0 idle, 1 towards the top (offset decreasing), 2 towards the bottom.
    int32_t focusDirection = 0;
    // The focus step is focusSpeed x 5 points a frame.
    int32_t focusSpeed = 0;
    engine::Layer* battleLayer = nullptr;

private:
    void levelUp();
    void afterLevelUp();
    void moveTo(engine::Vec2 offset);
    void scrollWarningBars();
    void applyLocks();
    float focusTarget() const;

    BattleOwner& owner_;
    // Guards every call-back this view hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the battle view"};
};
