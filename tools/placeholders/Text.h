#pragma once

#include <string>

#include "engine/image/Image.h"
#include "tools/placeholders/Canvas.h"
#include "tools/placeholders/Manifest.h"

// Captions in a small built-in pixel font (ASCII; anything else draws as '?').
namespace placeholders {

// Scales are in samples per font unit: kSub is one pixel per unit, the font's own size.
constexpr int kPixelScale = kSub;

// The largest scale, up to `maxScale`, at which `text` fits in `room` pixels; whole pixels per unit
// whenever that is at least one, so captions stay crisp. Zero when even the smallest won't fit.
int fitText(const std::string& text, int roomWidth, int roomHeight, int maxScale);
// The ink's size in pixels at a scale, rounded up.
int textWidth(const std::string& text, int scale);
int textHeight(const std::string& text, int scale);

// Draws `text` at `scale` centred in `room` (in pixels), clipped to it.
void drawText(engine::Image& image, const std::string& text, int scale, Box room, Color ink);

// A bitmap-number glyph sheet: each character centred in its cell, all at one scale so digits
// share a baseline.
void drawCharmap(engine::Image& image, const Charmap& charmap, Color ink);

}  // namespace placeholders
