/*
 * Turns a list of picture files into one engine animation, adding the frames in list order, so the
 * order of the files is the order of play.
 */
#include "game/common/FrameAnimation.h"

#include "engine/actions/Animation.h"

engine::Animation* animationOf(const std::vector<std::string>& files, float delay, bool restore) {
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& file : files)
        animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restore);
    return animation;
}
