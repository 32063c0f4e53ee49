#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace engine {
class Ref;
namespace ui {
class Button;
}
}  // namespace engine

// The frame of a modal popup: a dim full-screen background that swallows the touches outside the
// popup, the popup's content on one base node, and a full-screen touch blocker that is up only
// while an entrance or an exit runs. A popup derives from it, calls setupBaseNode while it builds
// itself, adds its content to the base node and usually starts hidden with hide(false).
//
// Position and scale are the content's: the page node itself stays where it was added, so the
// background keeps covering the screen. Durations of -1 take the defaults: entrances slide at 900
// points a second or grow in 0.4 s, exits slide twice as fast or shrink in 1/3 s.
class UICustomPage : public engine::Node {
public:
    static constexpr int kBackgroundZ = 0;
    static constexpr int kBaseNodeZ = 2000;
    static constexpr int kDummyButtonZ = 2500;
    static constexpr int kBackgroundOpacity = 100;
    static constexpr float kDefaultDuration = -1;

    void setupBaseNode();

    // The content and the background up, the blocker down; no animation.
    void show();
    // Everything hidden. Removing also drops the page from its parent with clean-up and then the
    // textures nothing uses any more; the page may be gone when this returns.
    void hide(bool remove);
    void setBgBtnOpacity(int opacity);

    // Moves the content and keeps the point as its resting place for the slides.
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    const engine::Vec2& getPosition() const { return pagePosition; }
    void setScale(float scale) override;
    float getScale() const;
    // Whether the content is shown; false until setupBaseNode.
    bool isVisible() const;

    // Clicks on the background and the blocker land here; a popup may take them.
    virtual void dummyBtnCallback(engine::Ref* sender);
    // The blocker is up for t seconds; the background comes up at once.
    void showDummyBtn(float t);
    // The blocker is up for t seconds; the background goes at once.
    void hideDummyBtn(float t);

    void showFromTop(float t = kDefaultDuration);
    void showFromBottom(float t = kDefaultDuration);
    void showFromRight(float t = kDefaultDuration);
    void showByScale(bool fade, float t = kDefaultDuration);
    void hideToTop(bool remove, float t = kDefaultDuration);
    void hideToBottom(bool remove, float t = kDefaultDuration);
    void hideToRight(bool remove, float t = kDefaultDuration);
    // The content shrinks to nothing and stays visible at scale 0.
    void hideByScale(bool fade, bool remove, float t = kDefaultDuration);
    // After t seconds the page leaves its parent with clean-up, and the unused textures go.
    void removeUIFromParent(float t);

    engine::Node* getBaseNode() const { return baseNode; }
    engine::ui::Button* getDummyBtn() const { return dummyBtn; }
    engine::ui::Button* getBgBtn() const { return bgBtn; }

protected:
    ~UICustomPage() override = default;

private:
    engine::ui::Button* screenButton(int opacity);
    void slideIn(const engine::Vec2& start, float t);
    void slideOut(const engine::Vec2& target, bool remove, float t);
    // The blocker's window and, when asked, the delayed removal that follow every exit.
    void endExit(bool remove, float duration);
    void leaveParent();

    engine::Node* baseNode = nullptr;
    engine::ui::Button* dummyBtn = nullptr;
    engine::ui::Button* bgBtn = nullptr;
    engine::Vec2 pagePosition;
};
