#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Event.h"

namespace engine {

class Touch;

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch the design area over the frame
    NO_BORDER,     // fill the frame, cropping one axis
    SHOW_ALL,      // fit inside the frame, letterboxed
    FIXED_HEIGHT,  // keep the design height, widen or narrow the design width to the frame
    FIXED_WIDTH,   // keep the design width, stretch the design height to the frame
};

// What the app asks of its drawing surface.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// A finger as the platform reports it.
struct TouchInput {
    int id;
    Vec2 framePixel;
};

// The window (or headless surface) the game draws into: frame size in pixels, the design
// resolution mapped onto it, and the touches and keys that arrive from it.
class View {
public:
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy has adjusted it (the window size in design points).
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the frame, in pixels, that the design area covers.
    const Rect& getViewportRect() const { return viewport_; }

    // The name the app gives its view; a window shows it. Empty until the app names it.
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getTitle() const { return title_; }

    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes getSurfaceAttributes();

    // Frame pixels (y down) to design points (y down), and back.
    Vec2 frameToView(const Vec2& framePixel) const;
    Vec2 viewToFrame(const Vec2& viewPoint) const;

    // Input from the platform, in frame pixels.
    void handleTouchBegan(int id, const Vec2& framePixel);
    void handleTouchMoved(int id, const Vec2& framePixel);
    void handleTouchEnded(int id, const Vec2& framePixel);
    void handleTouchCancelled(int id, const Vec2& framePixel);
    // Several fingers in one event, as a phone reports fingers that move together. Ids already
    // down (for a began) or not down (for the others) are left out; nothing is sent for none.
    void handleTouchesBegan(const std::vector<TouchInput>& touches);
    void handleTouchesMoved(const std::vector<TouchInput>& touches);
    void handleTouchesEnded(const std::vector<TouchInput>& touches);
    void handleTouchesCancelled(const std::vector<TouchInput>& touches);
    // The mouse wheel at a frame pixel: scrollY notches, positive away from the user.
    void handleMouseScroll(const Vec2& framePixel, float scrollY);
    void handleKey(KeyCode key, bool pressed);
    // Forgets every finger (e.g. when the app goes to the background).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return touches_.size(); }

private:
    void updateScale();
    void finishTouches(const std::vector<TouchInput>& touches, bool cancelled);

    Size frameSize_{640, 960};
    Size requestedDesign_{640, 960};
    Size designSize_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewport_{0, 0, 640, 960};
    std::map<int, Touch*> touches_;  // retained while the finger is down
    std::string title_;
};

}  // namespace engine
