/*
 * Brings a page's content on and off the screen and can take the page from its parent afterwards.
 * Actions on baseNode slide, scale or fade the content, while the dummy button runs a timed
 * sequence of the same length beside them. pagePosition is where a slide in ends and what a slide
 * out measures its time from, so the position is set before a slide starts. setupBaseNode has to
 * come before any show or hide, which use the nodes it makes.
 */
#include "game/ui/UICustomPage.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/ui/Button.h"
#include "game/app/Game.h"

using engine::Vec2;

namespace {

constexpr const char* kScreenPicture = "bg_black.png";
// Both speeds are in points per second: 900 points take 1 s on the way in and 0.5 s on the way
// out.
constexpr float kSlideInSpeed = 900;
constexpr float kSlideOutSpeed = 1800;
constexpr float kScaleInTime = 0.4f;
constexpr float kScaleOutTime = 1.0f / 3;
constexpr float kSlideOutEaseRate = 3;

float durationOr(float t, float fallback) {
    // The default serves as a marker passed on unchanged, not a computed value, so an exact
    // comparison of floats works.
    return t == UICustomPage::kDefaultDuration ? fallback : t;
}

// The blocker's own run: up, t seconds, down.
engine::Sequence* upFor(float t) {
    return engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(t),
                                    engine::Hide::create());
}

}  // namespace

void UICustomPage::setupBaseNode() {
    pagePosition = Vec2::ZERO;
    // Fully transparent from the start; it is switched on and off by its visibility.
    dummyBtn = screenButton(0);
    dummyBtn->setVisible(false);
    addChild(dummyBtn, kDummyButtonZ);
    baseNode = engine::Node::create();
    addChild(baseNode, kBaseNodeZ);
    bgBtn = screenButton(kBackgroundOpacity);
    addChild(bgBtn, kBackgroundZ);
}

// The picture is one point of black, stretched over the screen.
engine::ui::Button* UICustomPage::screenButton(int opacity) {
    auto* button = engine::ui::Button::create(kScreenPicture, kScreenPicture);
    button->setClickCallback([this](engine::Ref* sender) { dummyBtnCallback(sender); });
    button->setScaleX(Game::SCREEN_SIZE.width);
    button->setScaleY(Game::SCREEN_SIZE.height);
    button->setPosition(Game::SCREEN_CENTER);
    button->setOpacity(static_cast<uint8_t>(opacity));
    return button;
}

void UICustomPage::show() {
    baseNode->setVisible(true);
    dummyBtn->setVisible(false);
    bgBtn->setVisible(true);
}

void UICustomPage::hide(bool remove) {
    baseNode->setVisible(false);
    dummyBtn->setVisible(false);
    bgBtn->setVisible(false);
    // Comes last, since leaving the parent may free the page.
    if (remove) leaveParent();
}

void UICustomPage::leaveParent() {
    // Held in a local so that it can be used after the page is gone. The purge has to follow the
    // removal: while the page's nodes still hold their pictures, those do not count as unused.
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // May free the page: nothing of it is touched after this.
    removeFromParentAndCleanup(true);
    textures->removeUnusedTextures();
}

void UICustomPage::setBgBtnOpacity(int opacity) {
    // The cast keeps the low eight bits, so callers must stay within 0 to 255: 256 would come out
    // as 0.
    bgBtn->setOpacity(static_cast<uint8_t>(opacity));
}

void UICustomPage::setPosition(const Vec2& position) {
    // Only the content moves; the page stays put, so its two screen-sized buttons keep covering
    // the screen.
    baseNode->setPosition(position);
    pagePosition = position;
}

void UICustomPage::setScale(float scale) {
    baseNode->setScale(scale);
}

float UICustomPage::getScale() const {
    return baseNode->getScale();
}

bool UICustomPage::isVisible() const {
    // The null test lets this be asked while there is no baseNode.
    return baseNode && baseNode->isVisible();
}

void UICustomPage::dummyBtnCallback(engine::Ref*) {}

void UICustomPage::showDummyBtn(float t) {
    dummyBtn->runAction(upFor(t));
    bgBtn->setVisible(true);
}

// This too puts the dummy button up for t seconds; it differs from showDummyBtn in taking the
// background away at once.
void UICustomPage::hideDummyBtn(float t) {
    dummyBtn->runAction(upFor(t));
    bgBtn->setVisible(false);
}

void UICustomPage::showFromTop(float t) {
    slideIn({pagePosition.x, Game::SCREEN_SIZE.height}, t);
}

void UICustomPage::showFromBottom(float t) {
    slideIn({pagePosition.x, -Game::SCREEN_SIZE.height}, t);
}

void UICustomPage::showFromRight(float t) {
    slideIn({Game::SCREEN_SIZE.width, pagePosition.y}, t);
}

void UICustomPage::slideIn(const Vec2& start, float t) {
    const float duration = durationOr(t, start.distance(pagePosition) / kSlideInSpeed);
    // The content is hidden while it is placed at the start, so it is not seen jumping there from
    // its old position.
    baseNode->runAction(engine::Sequence::create(
        engine::Hide::create(), engine::Place::create(start), engine::DelayTime::create(0),
        engine::Show::create(),
        engine::EaseExponentialOut::create(engine::MoveTo::create(duration, pagePosition))));
    showDummyBtn(duration);
}

void UICustomPage::showByScale(bool fade, float t) {
    const float duration = durationOr(t, kScaleInTime);
    // The zero-length ScaleTo shrinks the content while it is hidden, so it is not seen at its old
    // size first. It grows to 1, whatever setScale had set before.
    baseNode->runAction(engine::Sequence::create(
        engine::Hide::create(), engine::ScaleTo::create(0, 0), engine::DelayTime::create(0),
        engine::Show::create(), engine::EaseBackOut::create(engine::ScaleTo::create(duration, 1))));
    showDummyBtn(duration);
    if (fade) {
        // Cascading hands baseNode's opacity down to its children; without it they would not fade.
        baseNode->setCascadeOpacityEnabled(true);
        baseNode->setOpacity(0);
        baseNode->runAction(engine::FadeIn::create(duration));
    }
}

void UICustomPage::hideToTop(bool remove, float t) {
    slideOut({pagePosition.x, Game::SCREEN_SIZE.height}, remove, t);
}

void UICustomPage::hideToBottom(bool remove, float t) {
    slideOut({pagePosition.x, -Game::SCREEN_SIZE.height}, remove, t);
}

void UICustomPage::hideToRight(bool remove, float t) {
    slideOut({Game::SCREEN_SIZE.width, pagePosition.y}, remove, t);
}

void UICustomPage::slideOut(const Vec2& target, bool remove, float t) {
    // Measured from pagePosition, not from where baseNode is now: a target 600 points away gives a
    // third of a second.
    const float duration = durationOr(t, pagePosition.distance(target) / kSlideOutSpeed);
    baseNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(0),
        engine::EaseIn::create(engine::MoveTo::create(duration, target), kSlideOutEaseRate),
        engine::Hide::create()));
    endExit(remove, duration);
}

void UICustomPage::hideByScale(bool fade, bool remove, float t) {
    const float duration = durationOr(t, kScaleOutTime);
    baseNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(0), engine::EaseBackIn::create(engine::ScaleTo::create(duration, 0))));
    if (fade) {
        baseNode->setCascadeOpacityEnabled(true);
        baseNode->runAction(engine::FadeOut::create(duration));
    }
    endExit(remove, duration);
}

// Takes the duration of the exit animation, so that the blocker's run and the removal are timed to
// its end.
void UICustomPage::endExit(bool remove, float duration) {
    hideDummyBtn(duration);
    if (remove) removeUIFromParent(duration);
}

void UICustomPage::removeUIFromParent(float t) {
    // Runs on the page rather than on baseNode, so the action belongs to the same object as the
    // this it captures. leaveParent is its last step, as nothing of the page may be used
    // afterwards.
    runAction(engine::Sequence::create(engine::DelayTime::create(t),
                                       engine::CallFunc::create([this] { leaveParent(); })));
}
