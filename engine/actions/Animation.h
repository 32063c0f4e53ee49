#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

// The frames of a flip-book animation, each shown for delayPerUnit seconds, played loops times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             int loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole picture. A missing file logs and adds nothing.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    // Negative delays count as 0.
    void setDelayPerUnit(float delay);
    float getDelayPerUnit() const { return delayPerUnit_; }
    // Fewer than 1 loop plays once.
    void setLoops(int loops) { loops_ = loops; }
    int getLoops() const { return loops_; }
    // When set, the sprite goes back to the frame it showed before, once the animation stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // One loop: frames x delay.
    float getDuration() const;

    Animation() = default;

protected:
    ~Animation() override = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite: frame k of each loop shows from k x delay into that loop. It
// takes the animation as it is when created; later changes to the animation do not reach it.
// On a node that is not a Sprite it logs once and does nothing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animation* getAnimation() const { return animation_.get(); }

    Animate() = default;

protected:
    ~Animate() override = default;

private:
    RefPtr<Animation> animation_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;

    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> originalFrame_;
    long shownUnit_ = -1;  // frames shown so far over all loops, less one
    bool loggedNotSprite_ = false;
};

}  // namespace engine
