#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/scrollview/ScrollView.h"

namespace engine {
class Event;
class Layer;
class Node;
class Texture2D;
class Touch;
}  // namespace engine
class LayerManager;
class PagedScrollView;
class TouchableLayer;

// The video god's part in the battle view: the rewarded-video manager, made by its own issue,
// lives on the battle layer and sees the battlefield's touches after the battlefield.
class BattleVideo {
public:
    virtual ~BattleVideo() = default;
    virtual void init(engine::Layer* battleLayer) = 0;
    virtual void videoProcess(float dt) = 0;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event, float offsetY) = 0;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event, float offsetY) = 0;
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event, float offsetY) = 0;
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event, float offsetY) = 0;
};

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
// its target, when no fireball is left in flight, or when the view can go no further.
//
// The main scene makes it, sets the hooks it has, calls init, adds rootNode at z 0, calls update
// every frame and passes its touches to the four handlers. Main thread only.
class GameNode final : public engine::ScrollViewDelegate {
public:
    GameNode();
    ~GameNode() override;
    GameNode(const GameNode&) = delete;
    GameNode& operator=(const GameNode&) = delete;

    void init();
    void update(float dt);
    // Each passes the touch to the battlefield and then to the video god with the offset now.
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

    std::unique_ptr<LayerManager> layerManager;
    // Set by the main scene before init; none, no video god.
    std::unique_ptr<BattleVideo> videoMgr;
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

    // Hooks to the main scene and the victory screen, set before init; unset, nothing happens.
    // The main scene hears every touch the view takes.
    TouchableLayer* mainScene = nullptr;
    std::function<void()> resetRestTimer;
    // Pushes the victory screen over the captured battlefield. Without it a kill only brings the
    // next monster and the battle goes on.
    std::function<void(engine::Texture2D* capture)> pushVictoryScreen;

private:
    void levelUp();
    void afterLevelUp();
    void moveTo(engine::Vec2 offset);
    void scrollWarningBars();
    void applyLocks();
    float focusTarget() const;
};
