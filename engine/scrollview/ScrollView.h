#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;

// Told whenever the content moves or zooms, by a drag, a glide or an offset set from outside.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

// A window of viewSize onto a larger container that the user drags. The content offset is the
// container's position in the view: (0, 0) puts the container's bottom-left corner (for the
// default anchor) on the view's, and the offsets between minContainerOffset() and
// maxContainerOffset() keep the view covered. A drag moves the container with the finger; on
// release it glides on, slowing by 5 % a frame, and is then brought back inside the bounds. With
// bounce on the drag and the glide may pass the bounds by a fifth of the view; with bounce off an
// offset set without animation is held inside them. Two fingers pinch the zoom within its limits.
//
// The view claims the touches that begin inside it and swallows them, so nothing behind it sees
// a touch the view has taken; its children (menus inside the container) are in front of it and
// see their touches first.
class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // Without a container the view makes an empty layer, placed by its anchor at (0, 0).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    // A 200 x 200 view with its own container.
    static ScrollView* create();
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // Animated, the container moves there in 0.15 s and may end outside the bounds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    virtual Vec2 minContainerOffset() const;
    virtual Vec2 maxContainerOffset() const;
    // Brings the container back inside the bounds along the view's direction.
    void relocateContainer(bool animated);

    // The container's scale, kept within the limits, about the pinch's centre (or the view's).
    void setZoomScale(float scale);
    // The same about a point of the view's own space, which stays where it is on screen.
    void setZoomScale(float scale, const Vec2& centre);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // The content size is the container's; the view's own size is its view size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Replaces the container (removing the old one with clean-up).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }

    // Off drops the touch listener and any touch in progress.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // The container's last step of a drag or a glide, in points.
    const Vec2& getScrollDistance() const { return scrollDistance_; }
    // The view's box in world space.
    Rect getViewRect() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // One frame of the glide after a release; scheduled by the touch end.
    virtual void deaccelerateScrolling(float dt);

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    // A view off the stage holds no finger, whatever its listener was told.
    void onExit() override;

    static constexpr float kBounceDuration = 0.15f;
    // Up to this share of the view the content may be dragged past its bounds with bounce on.
    static constexpr float kInsetRatio = 0.2f;
    static constexpr float kDecelerationRate = 0.95f;
    // The glide ends once both components of its step are at most this many points.
    static constexpr float kDecelerationStop = 1.0f;
    // A touch must travel this far before it drags, so a tap stays a tap.
    static constexpr float kMoveInch = 7.0f / 160.0f;
    static constexpr const char* kGlideKey = "scroll view glide";
    static constexpr const char* kAnimatedScrollKey = "scroll view animated scroll";

protected:
    ~ScrollView() override;

    Vec2 touchInView(const Touch* touch) const;
    // Points on screen to inches, at the baseline density of 160 dots per inch.
    float pointsToInches(float points) const;
    bool hasVisibleParents() const;
    // The bounds a drag or a glide may reach: the content bounds widened by the bounce inset.
    void updateInsets();
    virtual void notifyScroll();
    void forgetTouches();
    bool holds(const Touch* touch) const;
    // One finger's move to `now`, `distance` along the direction: false until the finger has
    // travelled far enough to be a drag; the move that arms the drag steps nothing.
    bool takeDragStep(const Vec2& now, float distance, Vec2& step);
    // Moves the container by the step kept to the direction, which the glide then repeats.
    void dragBy(Vec2 step);
    void startGlide();
    // Where the container's scaled box has its bottom-left corner, from the container's position.
    Vec2 scaledCorner() const;

    Node* container_ = nullptr;  // a child
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    std::vector<RefPtr<Touch>> touches_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    float touchLength_ = 0;
    float minScale_ = 1;
    float maxScale_ = 1;
    Vec2 minInset_;
    Vec2 maxInset_;
};

}  // namespace engine
