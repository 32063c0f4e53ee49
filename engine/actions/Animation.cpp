/*
 * Holds a list of picture frames with their timing, and plays it on a sprite. Animate copies the
 * frames and timing at init, finds its sprite in startWithTarget(), and from then on update()
 * turns progress into a unit number counted across all loops. The sprite is touched only when that
 * number changes, and stop() puts the earlier frame back if that was asked for.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

namespace engine {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             int loops) {
    return createWithInit<Animation>(&Animation::initWithSpriteFrames, frames, delayPerUnit, loops);
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops) {
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    setDelayPerUnit(delayPerUnit);
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("animation: a null sprite frame was not added");
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("animation: no frame added for missing picture %s", filename.c_str());
        return;
    }
    frames_.emplace_back(
        SpriteFrame::createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()}));
}

void Animation::setDelayPerUnit(float delay) {
    delayPerUnit_ = std::max(delay, 0.0f);
}

float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delayPerUnit_;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate needs an animation");
        return false;
    }
    animation_ = animation;
    frames_ = animation->getFrames();
    delay_ = animation->getDelayPerUnit();
    // A count of 0 or less becomes 1, so the duration and the last unit in update() cover at least
    // one loop.
    loops_ = std::max(animation->getLoops(), 1);
    restoreOriginalFrame_ = animation->getRestoreOriginalFrame();
    return initWithDuration(animation->getDuration() * static_cast<float>(loops_));
}

Animate* Animate::clone() const {
    // Built from the animation as it is now, not from the frames copied here, so a clone does see
    // changes made since init().
    return create(animation_.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No unit is -1, so the first update() sets a frame even for unit 0.
    shownUnit_ = -1;
    originalFrame_.reset();
    if (!sprite_) {
        if (!loggedNotSprite_) log("Animate runs only on a Sprite; this node is left as it is");
        loggedNotSprite_ = true;
        return;
    }
    if (restoreOriginalFrame_) originalFrame_ = sprite_->getSpriteFrame();
}

void Animate::stop() {
    if (sprite_ && originalFrame_) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_.reset();
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float progress) {
    if (!target_ || !sprite_ || frames_.empty()) return;
    // Four frames played 3 times have units 0 to 11.
    const double lastUnit = static_cast<double>(frames_.size()) * loops_ - 1;
    // Without a delay the last frame shows at once, and nothing is divided by 0.
    double unit = lastUnit;
    if (delay_ > 0) {
        const double time = static_cast<double>(progress) * duration_;
        // At 0.1 s a frame, 0.25 s gives unit 2. Progress 1 would give 12, which the clamp holds
        // at 11.
        unit = std::clamp(std::floor((time + kTimeEpsilon) / delay_), 0.0, lastUnit);
    }
    const long shown = static_cast<long>(unit);
    if (shown == shownUnit_) return;
    shownUnit_ = shown;
    // Unit 9 of four frames is frame 1 of the third loop.
    sprite_->setSpriteFrame(frames_[static_cast<std::size_t>(shown) % frames_.size()].get());
}

}  // namespace engine
