#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

// The scene-graph node. Children draw by local z, ties in order of arrival; a node's own content
// draws between its children of negative z and the rest. Transform order: scale and rotate
// (clockwise degrees) about the anchor, then move the anchor to the position.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    // Nodes made and not yet destroyed, for the soak's check that a long run does not gather them.
    static std::size_t liveCount();

    // --- children -------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Every way a child leaves ends here: subclasses that track children override this one.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (sorted on demand).
    const std::vector<Node*>& getChildren();
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void sortAllChildren() {
        if (reorderDirty_) sortChildren();
    }

    // --- identity -------------------------------------------------------------------------
    int getTag() const { return tag_; }
    // Virtual: a node may keep a tag of its own apart from the one its parent finds it by.
    virtual void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    // Changing the z of a child re-sorts it as a new arrival among equal z.
    virtual void setLocalZOrder(int localZOrder);
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- geometry -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y};
    }
    // When set, the position places the node's bottom-left corner instead of its anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when x and y agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Parent-space box of the content rect.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const {
        if (transformDirty_) computeNodeToParentTransform();
        return transform_;
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, but relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Whether the world point falls on the content rect, edges included. Hit tests use this
    // rather than convertToNodeSpace: a node squashed flat (a scale of 0 on it or above it) has
    // no inverse transform and covers no point.
    bool hitTest(const Vec2& worldPoint) const;

    // --- colour and opacity ----------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // With cascade on, children multiply their own opacity (colour) by this node's displayed one.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life on stage ---------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and all its descendants.
    virtual void cleanup();
    // Pause and resume actions, schedules and touch listeners of this node only.
    virtual void pause();
    virtual void resume();

    // --- schedules -------------------------------------------------------------------------
    using ScheduleCallback = std::function<void(float)>;
    // Calls update(dt) every frame, before the other schedules of lower priority numbers run.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(ScheduleCallback callback, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions ---------------------------------------------------------------------------
    // An action already running elsewhere is copied, so one instance can be run twice.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- drawing ---------------------------------------------------------------------------
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // Arbitrary owner data, not retained.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    Node();

protected:
    ~Node() override;

    void markTransformDirty() { transformDirty_ = true; }
    void setParent(Node* parent) { parent_ = parent; }
    // Children in the order they are kept; use getChildren() for draw order.
    std::vector<Node*>& childrenStorage() { return children_; }

private:
    void computeNodeToParentTransform() const;
    void visitChild(std::size_t index, Renderer& renderer, const AffineTransform& world);
    void sortChildren();
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool doCleanup);
    void updateOrderOfArrival();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderDirty_ = false;
    // Added or re-ordered since the parent last sorted its children.
    bool outOfOrder_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    void* userData_ = nullptr;
};

}  // namespace engine
