#pragma once

#include <string>

#include "engine/image/Image.h"
#include "tools/placeholders/Canvas.h"

// Sprites: simple shapes in the colour on a clear picture, drawn opaque; the picture takes the
// colour's alpha afterwards. `frame` is the number the file's name ends in (0 for none), so the
// frames of a walk step.
namespace placeholders {

struct Sprite {
    Color color;
    std::string label;
    int frame = 0;
};

// A soft light with a bright core, and a soft dark patch without one.
void drawGlow(engine::Image& image, const Sprite& sprite);
void drawShadow(engine::Image& image, const Sprite& sprite);
void drawRing(engine::Image& image, const Sprite& sprite);
void drawBeam(engine::Image& image, const Sprite& sprite);
void drawMonster(engine::Image& image, const Sprite& sprite);
void drawSoldier(engine::Image& image, const Sprite& sprite);
void drawHero(engine::Image& image, const Sprite& sprite);
void drawBase(engine::Image& image, const Sprite& sprite);
void drawFireball(engine::Image& image, const Sprite& sprite);
void drawRocket(engine::Image& image, const Sprite& sprite);
void drawGod(engine::Image& image, const Sprite& sprite);
void drawAssistant(engine::Image& image, const Sprite& sprite);
void drawKey(engine::Image& image, const Sprite& sprite);
void drawFinger(engine::Image& image, const Sprite& sprite);

}  // namespace placeholders
