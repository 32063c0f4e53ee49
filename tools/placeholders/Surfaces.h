#pragma once

#include <string>

#include "engine/image/Image.h"
#include "tools/placeholders/Canvas.h"

// Backgrounds, large surfaces, bars and plates. Each draws on a clear image of the picture's size,
// in the opaque colour; the picture takes the colour's alpha afterwards.
namespace placeholders {

// The old look: a flat fill in the colour as given, a slightly darker one-pixel border and the
// label centred as large as fits, in black or white.
void drawFlat(engine::Image& image, Color color, const std::string& label);
// Textures repeat with a period that divides the picture's side, so a picture the game tiles
// shows no seam.
void drawSurface(engine::Image& image, Color color, const std::string& label);
void drawStripes(engine::Image& image, Color color, const std::string& label);
void drawBricks(engine::Image& image, Color color, const std::string& label);
void drawGradient(engine::Image& image, Color color, const std::string& label);
void drawBar(engine::Image& image, Color color, const std::string& label);
void drawHazard(engine::Image& image, Color color);
void drawPanel(engine::Image& image, Color color, const std::string& label);
// A panel that carries the game's words only in its picture (a question, a title): the label
// fitted across its top fifth.
void drawSign(engine::Image& image, Color color, const std::string& label);
void drawPlate(engine::Image& image, Color color, const std::string& label);
// The label alone, in the colour with a dark outline.
void drawLettering(engine::Image& image, Color color, const std::string& label);

// A caption a few pixels high centred in `room`, readable on `on`; nothing where it would not fit.
void drawSmallCaption(engine::Image& image, const std::string& label, Box room, Color on);

}  // namespace placeholders
