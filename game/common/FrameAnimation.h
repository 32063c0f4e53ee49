#pragma once

#include <string>
#include <vector>

namespace engine {
class Animation;
}  // namespace engine

// A flip-book over the picture files, delay seconds a frame; with restore the sprite goes back to
// the frame it showed before once the animation ends.
engine::Animation* animationOf(const std::vector<std::string>& files, float delay, bool restore);
