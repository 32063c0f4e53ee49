#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/image/Image.h"
#include "tools/placeholders/Manifest.h"

// The few shapes the stand-ins are drawn with. Everything is integer arithmetic on a fixed grid of
// samples, so the same entry always gives the same bytes on any machine.
namespace placeholders {

// Edges are anti-aliased from kSub x kSub samples per pixel.
constexpr int kSub = 4;
// Shapes are placed in units of 1/kUnit pixel: fine enough for a 36-pixel soldier's proportions,
// and with samples at the odd units a shape centred on a pixel edge stays symmetric.
constexpr int kUnit = 2 * kSub;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box unite(const Box& a, const Box& b);

// In units.
struct Ellipse {
    int cx = 0, cy = 0, rx = 0, ry = 0;
};
struct RoundRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0;
};
using Point = std::pair<int, int>;

// `ink` over the pixel, `coverage` of `full` covered.
void blend(uint8_t* pixel, Color ink, int coverage, int full);

void fill(engine::Image& image, Color color);
// Whole pixels, no anti-aliasing.
void fillRect(engine::Image& image, Box pixels, Color color);
void paint(engine::Image& image, const Ellipse& ellipse, Color color);
// The ring between the two.
void paintRing(engine::Image& image, const Ellipse& outer, const Ellipse& inner, Color color);
void paint(engine::Image& image, const RoundRect& rect, Color color);
// Convex, in either winding.
void paint(engine::Image& image, std::initializer_list<Point> polygon, Color color);
// Full colour in the middle half of the ellipse, fading to clear at its edge.
void paintGlow(engine::Image& image, const Ellipse& ellipse, Color color);
// Multiplies every pixel's alpha by `alpha`/255: a picture drawn opaque takes its colour's alpha so,
// without overlapping parts showing through each other.
void applyOpacity(engine::Image& image, uint8_t alpha);

// `amount` of 256 of the way from `from` to `to`; the alpha stays `from`'s.
Color mix(Color from, Color to, int amount);
Color darker(Color color, int amount);
Color lighter(Color color, int amount);
Color opaque(Color color);
// Black or white, whichever reads on the colour.
Color contrasting(Color color);

}  // namespace placeholders
