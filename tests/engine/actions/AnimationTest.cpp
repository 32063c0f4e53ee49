/*
 * Checks Animate against a sprite whose own picture differs from the animation's frames, so the
 * shown frame tells whether the animation or the original is up. The fixture cuts four frames from
 * one texture and builds a two-loop animation from them; tests step fixed frames and ask
 * shownFrame or showsOriginal. Other cases cover an early stop, a sprite that dies while
 * animating, a node that is no sprite, and frames that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

using namespace engine;
using actions_test::StageTest;

namespace {

class AnimateOnSprite : public StageTest {
protected:
    AnimateOnSprite() {
        // Four 24 x 48 frames side by side in the 96 x 48 test pattern.
        Texture2D* pattern = driver_.director()->getTextureCache()->addImage("images/test_pattern.jpg");
        for (int i = 0; i < 4; ++i)
            frames_.push_back(SpriteFrame::createWithTexture(pattern, Rect{24.0f * i, 0, 24, 48}));
        sprite_ = Sprite::create("UI/btn_add.png");
        scene_->addChild(sprite_.get());
    }

    // Two loops of four frames, 0.1 s (6 frames) each.
    Animation* makeAnimation(bool restore) {
        std::vector<SpriteFrame*> frames;
        for (const auto& frame : frames_)
            frames.push_back(frame.get());
        // Four frames of 0.1 s over two loops last 0.8 s, which is 48 steps of 1/60 s.
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }

    // Which of the four frames the sprite shows, or -1 for none of them.
    int shownFrame() const {
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (sprite_->isFrameDisplayed(frames_[i].get())) return static_cast<int>(i);
        }
        return -1;
    }

    // Both the texture and the rectangle must match, since a frame change can replace either.
    bool showsOriginal() const {
        return sprite_->getTexture()->getPath().ends_with("btn_add.png") &&
               sprite_->getTextureRect() == (Rect{0, 0, 64, 64});
    }

    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateOnSprite, ShowsFrameKFromKDelaysIntoEachLoopAndRestoresAtTheEnd) {
    sprite_->runAction(Animate::create(makeAnimation(true)));
    EXPECT_TRUE(showsOriginal());
    // Step 5 gives 5 / 6 = 0, step 6 gives frame 1, and step 24 gives 4 % 4 = 0, the start of the
    // second loop. Step 48 is left out because the animation ends there.
    for (int step = 1; step < 48; ++step) {
        driver_.step();
        EXPECT_EQ(shownFrame(), ((step / 6) % 4)) << "step " << step;
    }
    driver_.step();
    EXPECT_TRUE(showsOriginal());
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateOnSprite, WithoutRestoreTheLastFrameStays) {
    sprite_->runAction(Animate::create(makeAnimation(false)));
    driver_.step(60);
    EXPECT_EQ(shownFrame(), 3);
}

TEST_F(AnimateOnSprite, StoppingEarlyRestoresTheOriginalFrame) {
    sprite_->runAction(Animate::create(makeAnimation(true)));
    // 20 / 6 = 3, so the last frame of the first loop is up when the action is stopped.
    driver_.step(20);
    EXPECT_EQ(shownFrame(), 3);
    sprite_->stopAllActions();
    EXPECT_TRUE(showsOriginal());
}

TEST_F(AnimateOnSprite, ASpriteThatDiesMidAnimationIsNotRestored) {
    driver_.step();  // lets the pool go of what making the sprite left in it
    Texture2D* picture = sprite_->getTexture();
    const unsigned heldByCacheAndSprite = picture->getReferenceCount();
    sprite_->runAction(Animate::create(makeAnimation(true)));
    driver_.step(3);
    // Passing false leaves the actions running; a cleanup here would stop the animate before the
    // sprite dies, which is another case.
    scene_->removeChild(sprite_.get(), false);
    sprite_.reset();  // dies with its animate still registered
    // Exactly the sprite's own reference is gone. If the animate still held the original picture,
    // the count would be higher.
    EXPECT_EQ(picture->getReferenceCount(), heldByCacheAndSprite - 1);
}

TEST_F(AnimateOnSprite, LoopsBelowOneCountAsOne) {
    struct Case {
        int loops;
        float duration;
    };
    for (const Case& c : {Case{-1, 0.4f}, Case{0, 0.4f}, Case{1, 0.4f}, Case{3, 1.2f}}) {
        Animation* animation = makeAnimation(false);
        // Loops of -1 and 0 play once, for 0.4 s, and 3 loops take 1.2 s. The animation's own
        // duration stays that of a single loop.
        animation->setLoops(c.loops);
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
        EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), c.duration) << "loops " << c.loops;
    }
}

TEST_F(AnimateOnSprite, ANodeThatIsNotASpriteLogsOnceAndIsLeftAlone) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Node* node = addNode();
    // Three runs of 0.8 s take 144 steps, well within the 200 below, so the single log line covers
    // all three starts.
    node->runAction(Repeat::create(Animate::create(makeAnimation(true)), 3));
    driver_.step(200);
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateOnSprite, FramesComeFromWholePicturesAndAMissingOneIsSkipped) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("UI/btn_add_press.png");
    animation->addSpriteFrameWithFile("UI/no_such_picture.png");
    animation->addSpriteFrame(nullptr);
    setLogSink(previous);
    ASSERT_EQ(animation->getFrames().size(), 1u);
    EXPECT_EQ(animation->getFrames()[0]->getRect(), (Rect{0, 0, 64, 64}));
    // The null frame is added after the missing file, so the file's message is looked for in the
    // line before the last.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("no_such_picture.png"), std::string::npos);

    // A frame of 0.25 s outlasts the one step below, so the animation is still running when it is
    // checked.
    animation->setDelayPerUnit(0.25f);
    sprite_->runAction(Animate::create(animation));
    driver_.step();
    EXPECT_TRUE(sprite_->isFrameDisplayed(animation->getFrames()[0].get()));
}

}  // namespace
