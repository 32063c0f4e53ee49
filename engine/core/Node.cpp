/*
 * Keeps a retained tree of nodes: orders children, composes transforms, cascades colour and
 * opacity, starts and stops nodes as they join or leave the stage, and draws them. Children come
 * in through insertChild and go out through detachChild, which keep the reference counts and
 * parent links. Changes to order or geometry only set a dirty flag, and the sort or matrix is
 * worked out when next asked for. Schedules, actions and listeners sit in the director's managers,
 * keyed by the node; running_ decides whether schedules and actions start paused, and cleanup or
 * the destructor takes them out.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
// One counter serves the children of all parents, so no two arrivals are equal and siblings never
// tie in drawsBefore.
uint64_t g_arrivalCounter = 0;
// Relaxed ordering is enough because this is only a tally; no other memory is published through
// it.
std::atomic<std::size_t> g_liveNodes{0};

// Both the sort and the merge in sortChildren depend on this one order. A node with z 0 and
// arrival 7 comes before z 0 with arrival 9, and both come before z 1 with arrival 3.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Children that moved keep their old relative order, which their new one rarely differs from by much
// (soldiers step a little in depth each frame): an insertion sort, until it has shifted more than a
// full sort would cost.
void sortNearlySorted(std::vector<Node*>& nodes) {
    // Counts shifts. Ten nodes get 4 * 10 + 64 = 104. Lists of up to 16 never reach the fallback
    // whatever their order, as 16 nodes need at most 120 shifts against a budget of 128.
    std::size_t budget = 4 * nodes.size() + 64;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        std::size_t j = i;
        for (; j > 0 && drawsBefore(node, nodes[j - 1]); --j) {
            nodes[j] = nodes[j - 1];
            if (--budget == 0) {
                // The lifted node must go back into the gap before the full sort; until then the
                // list holds one neighbour twice and this node not at all.
                nodes[j - 1] = node;
                std::sort(nodes.begin(), nodes.end(), drawsBefore);
                return;
            }
        }
        nodes[j] = node;
    }
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance()->getActionManager();
}
}  // namespace

Node::Node() : anchorPoint_(0, 0) {
    g_liveNodes.fetch_add(1, std::memory_order_relaxed);
}

Node::~Node() {
    g_liveNodes.fetch_sub(1, std::memory_order_relaxed);
    // A node can die with schedules or actions still registered (removed without cleanup, then
    // released): take them down so nothing calls into freed memory.
    if (Director::hasInstance()) {
        Director* director = Director::getInstance();
        director->getActionManager()->forgetTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // The parent link is cleared before the release because a child held elsewhere lives on and
    // would otherwise point at a destroyed parent.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

std::size_t Node::liveCount() {
    return g_liveNodes.load(std::memory_order_relaxed);
}

bool Node::init() {
    return true;
}

// --- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z and tag the child already has. The placeholders for a null child only avoid
    // reading through it; the overload called here then ignores it.
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is left where it is, with its tag and z unchanged. To move
    // a node, remove it from the old parent first.
    if (!child || child->parent_) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->parent_) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This reference belongs to the children list and is given back in detachChild or in the
    // destructor.
    child->retain();
    children_.push_back(child);
    child->localZOrder_ = localZOrder;
    child->updateOrderOfArrival();
    child->parent_ = this;
    child->outOfOrder_ = true;
    reorderDirty_ = true;
    // Passing full opacity when cascading is off also clears any dimming the child kept from an
    // earlier parent that did cascade.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Runs last, so the child's enter callbacks find its parent, z and colours already set. A
    // child added on stage gets both callbacks at once; one added off stage waits for this node's
    // own.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(std::size_t index, bool doCleanup) {
    Node* child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Follows onExit because cancelling claimed touches there needs the listeners that cleanup
    // removes.
    if (doCleanup) child->cleanup();
    // onExit may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // This may be the last reference, so the child must not be touched afterwards.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // A node that is not a direct child is ignored, as is null, so the lookups by tag and name can
    // pass on their result unchecked.
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // One child at a time through removeChild, so a subclass sees every child that leaves.
    std::vector<RefPtr<Node>> snapshot(children_.rbegin(), children_.rend());
    for (auto& child : snapshot) {
        // The exit callback of one child may already have removed another; the snapshot keeps that
        // one alive, and this test skips it.
        if (child->parent_ == this) removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the time the call
    // returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    reorderDirty_ = true;
    child->outOfOrder_ = true;
    // Even with an unchanged z the child becomes the newest arrival and so draws after its
    // siblings of equal z.
    child->updateOrderOfArrival();
    child->localZOrder_ = localZOrder;
}

void Node::setLocalZOrder(int localZOrder) {
    // Returning here keeps the node's place among equals, whereas reorderChild called directly
    // with the same z would move it to the end of them.
    if (localZOrder_ == localZOrder) return;
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::updateOrderOfArrival() {
    orderOfArrival_ = ++g_arrivalCounter;
}

// Compares in storage order, so when tags repeat the first stored match wins, and a sort can
// change which one that is.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() {
    // The caller gets the live list, not a copy. Adding or removing children while walking it
    // invalidates iterators, hence the held snapshots used elsewhere here.
    sortAllChildren();
    return children_;
}

void Node::sortChildren() {
    // Only the children added or re-ordered since the last sort can be out of place: the rest keep
    // their sorted order, and the few that moved are sorted alone and merged back in. Every child
    // has its own arrival, so the order is the one a full sort gives.
    static std::vector<Node*> moved;
    moved.clear();
    auto kept = children_.begin();
    // Packs the children in place towards the front. The write position never passes the read
    // position, so nothing unread is overwritten, and the free slots left at the back equal the
    // number moved.
    for (Node* child : children_) {
        if (child->outOfOrder_) {
            child->outOfOrder_ = false;
            moved.push_back(child);
        } else {
            *kept++ = child;
        }
    }
    sortNearlySorted(moved);
    // Merged from the back, so the kept children move only into slots already read.
    auto out = children_.end();
    auto movedBack = moved.end();
    // For kept z values 1, 3, 5 and a moved 2, the slots fill from the back with 5, 3, 2. The loop
    // then ends, since the remaining kept child, 1, is already in place.
    while (movedBack != moved.begin()) {
        if (kept != children_.begin() && drawsBefore(movedBack[-1], kept[-1]))
            *--out = *--kept;
        else
            *--out = *--movedBack;
    }
    reorderDirty_ = false;
}

// --- geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchor_ == ignore) return;
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    // The size matters to the transform because the anchor is a fraction of it.
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    // Goes through the virtual per-axis setters, so a subclass overriding those sees uniform
    // scaling too.
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (scaleX_ == scaleX) return;
    scaleX_ = scaleX;
    transformDirty_ = true;
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ == scaleY) return;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::computeNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // With size 100 by 50, anchor (0.5, 0.5) and position (10, 20), this moves the anchor to (60,
    // 45). The translation below then subtracts (50, 25), leaving the unrotated, unscaled corner
    // at (10, 20).
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    float cosine = 1, sine = 0;
    // Unrotated nodes skip the trigonometry and keep an exact cosine of 1 and sine of 0.
    if (rotation_ != 0) {
        double radians = -rotation_ * std::numbers::pi / 180.0;  // clockwise
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
    AffineTransform t;
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // Solves for the translation that lands the anchor on (x, y) after scaling and rotation, which
    // is what makes the anchor the fixed point of both.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each step applies the child's transform first and the parent's after it. Only the local
    // matrices are cached, so the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::hitTest(const Vec2& worldPoint) const {
    AffineTransform world = getNodeToWorldTransform();
    float det = world.a * world.d - world.b * world.c;
    // An x scale of 0 makes a and b zero, and so the determinant. The finite test is separate
    // because NaN does not compare equal to 0.
    if (!std::isfinite(det) || det == 0) return false;
    return Rect{0, 0, contentSize_.width, contentSize_.height}.containsPoint(
        world.inverted().apply(worldPoint));
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // With size 100 by 50 and anchor (0.5, 0.5), the centre at node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- colour and opacity ---------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Read afresh from the parent, because only the combined value is stored here. A parent
    // without cascading counts as fully opaque.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow a byte. Half on half gives 128 * 128
    // / 255 = 64, rounded down, and 255 leaves the other factor unchanged.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* child : children_)
            child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Children are refreshed in both directions: switching off hands them 255, which returns them
    // to their own opacity.
    uint8_t base = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_)
        child->updateDisplayedOpacity(base);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled on its own, so a white parent leaves the colour unchanged and a black
    // one turns it black.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    if (cascadeColor_) {
        for (Node* child : children_)
            child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    Color3B base = enabled ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_)
        child->updateDisplayedColor(base);
}

// --- life on stage --------------------------------------------------------------------------

void Node::onEnter() {
    // Children may add or remove siblings while entering; walk a held copy.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        // Children enter before this node is marked running, so a parent's onEnter override that
        // calls this first finds its subtree already entered.
        if (child->parent_ == this) child->onEnter();
    }
    running_ = true;
    // Releases the schedules and actions that were registered paused while the node was off stage.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Told while still on stage, so cancel handlers see the node as it was.
    Director::getInstance()->getEventDispatcher()->cancelClaimedTouchesForTarget(this);
    // Affects this node alone; the children pause through their own onExit below.
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    // Unlike the enter and exit walks there is no parent check, so a child that left during the
    // walk is still cleaned up.
    for (auto& child : snapshot)
        child->cleanup();
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- schedules ------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to this node, which stays valid because the destructor
    // unschedules it.
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(ScheduleCallback callback, const std::string& key) {
    schedule(std::move(callback), 0, key);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0, !running_, key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // Interval 0 and repeat 0 leave a single call after the delay.
    scheduler().schedule(std::move(callback), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The returned action may therefore not be the one passed in. Callers that mean to stop it
    // later should keep the returned pointer.
    if (action->getTarget()) action = action->clone();
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Returning before the children are reached hides the whole subtree.
    if (!visible_) return;
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    if (children_.empty()) {
        draw(renderer, world);
        return;
    }
    sortAllChildren();
    std::size_t i = 0;
    // Relies on the sort just above, which puts negative z first. Children at -1, 0 and 2 draw as
    // -1, this node, 0, 2, with the second loop going on from the same index.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        visitChild(i, renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i)
        visitChild(i, renderer, world);
}

void Node::visitChild(std::size_t index, Renderer& renderer, const AffineTransform& world) {
    // A layer's children lie apart in memory: ask for a later one while this one draws.
    constexpr std::size_t kAhead = 4;
    // The bound keeps the read of the pointer inside the list, so the last four children ask for
    // nothing. The prefetch is only a hint and does not alter the result.
    if (index + kAhead < children_.size()) __builtin_prefetch(children_[index + kAhead]);
    children_[index]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
