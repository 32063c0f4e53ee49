#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"

namespace engine {
class Animation;
}  // namespace engine

// Small pieces the battle objects share.
namespace battle {

// The persisted tutorial status, 0 when none is stored.
int tutorialStatus();
void saveTutorialStatus(int status);
bool isJapaneseDevice();
// Plays a sound effect once.
void playSfx(const std::string& file);
// A flip-book over the files, delay seconds a frame; with restore the sprite goes back to the
// frame it showed before once the animation ends.
engine::Animation* animationOf(const std::vector<std::string>& files, float delay, bool restore);
// One draw of the process-wide random source, reduced by the caller with a modulo.
inline int rnd() {
    return engine::Random::next();
}
// "%s_[%d]": the indexed keys of the store.
inline std::string indexedKey(const char* base, int index) {
    return engine::formatString("%s_[%d]", base, index);
}

}  // namespace battle
