/*
 * Draws antialiased shapes into an RGBA image with integer arithmetic only, so results do not
 * depend on floating-point rounding. Shapes are given in units, kUnit to a pixel. Most go through
 * cover(), which counts the sample points of each pixel inside the shape and hands that share to
 * blend(); paintGlow() and fillRect() call blend() themselves. Boxes are cut to the picture before
 * a pixel is touched, so shapes may reach over its edges.
 */
#include "tools/placeholders/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace placeholders {
namespace {

// Rounds down for negative values too, where plain division rounds towards zero: -1 by 8 gives -1,
// not 0. Without this, shapes starting left of or above the picture would get wrong pixel bounds.
// The divisor must be positive.
int floorDiv(int value, int by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

uint8_t* pixelAt(engine::Image& image, int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
}

Box clipped(const engine::Image& image, Box box) {
    return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, image.width),
            std::min(box.y1, image.height)};
}

// The pixels a box in units touches, within the picture.
Box pixelsOf(const engine::Image& image, Box units) {
    // The low sides round down and the high sides up, with the high sides exclusive: units from
    // kUnit - 1 to kUnit + 1 touch pixels 0 and 1, so the result runs from 0 to 2.
    return clipped(image, {floorDiv(units.x0, kUnit), floorDiv(units.y0, kUnit),
                           floorDiv(units.x1 + kUnit - 1, kUnit), floorDiv(units.y1 + kUnit - 1, kUnit)});
}

// Blends `color` into every pixel of `units` by the share of its samples `inside` (given a sample's
// position in units) takes.
template <typename Inside>
void cover(engine::Image& image, Box units, Color color, Inside inside) {
    Box pixels = pixelsOf(image, units);
    for (int py = pixels.y0; py < pixels.y1; ++py) {
        for (int px = pixels.x0; px < pixels.x1; ++px) {
            // Samples lie at the odd offsets 1, 3, 5 and so on, the middles of kSub by kSub equal
            // squares. The count therefore runs from 0 to kSub * kSub, the full value passed to
            // blend().
            int coverage = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx)
                    coverage += inside(px * kUnit + 2 * sx + 1, py * kUnit + 2 * sy + 1);
            }
            if (coverage > 0) blend(pixelAt(image, px, py), color, coverage, kSub * kSub);
        }
    }
}

// An ellipse's test in integers: (dx ry)^2 + (dy rx)^2 against (rx ry)^2. A very large one is
// tested at a coarser step so the squares stay within 64 bits.
struct EllipseTest {
    explicit EllipseTest(const Ellipse& e) : cx(e.cx), cy(e.cy) {
        // Halves until the larger radius is at most 16384: 40000 becomes 20000, then 10000, a
        // shift of 2. Then rx * ry is at most 2^28 and its square 2^56.
        while ((std::max(e.rx, e.ry) >> shift) > (1 << 14))
            ++shift;
        rx = e.rx >> shift;
        ry = e.ry >> shift;
        limit = (rx * ry) * (rx * ry);
    }
    // How far inside: the limit at the centre, zero or less at the edge and beyond.
    int64_t depth(int x, int y) const {
        // With radii 4 and 2 the limit is 64: the centre gives 64, a point 2 to the right 64 - 16
        // = 48, and one 4 to the right 0, on the edge.
        int64_t dx = (x - cx) >> shift, dy = (y - cy) >> shift;
        return limit - (dx * ry) * (dx * ry) - (dy * rx) * (dy * rx);
    }
    int cx, cy;
    int shift = 0;
    int64_t rx = 0, ry = 0, limit = 0;
};

Box boundsOf(const Ellipse& e) {
    return {e.cx - e.rx, e.cy - e.ry, e.cx + e.rx, e.cy + e.ry};
}

// Tells by its sign on which side of the line a point lies: for (0, 0) to (4, 0), the point (1, 2)
// gives 8 and (1, -2) gives -8.
int64_t cross(Point from, Point to, int x, int y) {
    return int64_t{to.first - from.first} * (y - from.second) -
           int64_t{to.second - from.second} * (x - from.first);
}

}  // namespace

// An empty box is passed over, as its coordinates would otherwise stretch the result.
Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Lays ink over a pixel with coverage / full of its alpha, where full is positive and coverage at
// most full. Colours are averaged by weight, so a clear pixel takes the ink's colour unmixed.
// Opaque ink of 200 over an opaque 100 at coverage 1 of 4 gives 125.
void blend(uint8_t* pixel, Color ink, int coverage, int full) {
    const int64_t kFull = int64_t{255} * full;
    int64_t inkWeight = int64_t{ink.a} * coverage * 255;
    int64_t backWeight = int64_t{pixel[3]} * (kFull - int64_t{ink.a} * coverage);
    int64_t total = inkWeight + backWeight;
    // Ink and pixel are both fully clear; the divisions below would be by zero.
    if (total == 0) return;
    const uint8_t inkRgb[3] = {ink.r, ink.g, ink.b};
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>((inkRgb[c] * inkWeight + pixel[c] * backWeight + total / 2) / total);
    }
    pixel[3] = static_cast<uint8_t>((total + kFull / 2) / kFull);
}

void fill(engine::Image& image, Color color) {
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = color.r;
        image.pixels[i + 1] = color.g;
        image.pixels[i + 2] = color.b;
        image.pixels[i + 3] = color.a;
    }
}

// Takes whole pixels, not units, and blends, so a translucent colour lets the picture show
// through, unlike fill(), which overwrites.
void fillRect(engine::Image& image, Box pixels, Color color) {
    pixels = clipped(image, pixels);
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        for (int x = pixels.x0; x < pixels.x1; ++x)
            blend(pixelAt(image, x, y), color, 1, 1);
    }
}

void paint(engine::Image& image, const Ellipse& ellipse, Color color) {
    EllipseTest test(ellipse);
    cover(image, boundsOf(ellipse), color, [&](int x, int y) { return test.depth(x, y) >= 0; });
}

void paintRing(engine::Image& image, const Ellipse& outer, const Ellipse& inner, Color color) {
    EllipseTest out(outer), in(inner);
    // The inner ellipse's own edge counts as hole, and only the outer bounds are scanned.
    cover(image, boundsOf(outer), color,
          [&](int x, int y) { return out.depth(x, y) >= 0 && in.depth(x, y) < 0; });
}

void paint(engine::Image& image, const RoundRect& rect, Color color) {
    // The radius is held between 0 and half the shorter side, so opposite corners cannot overlap.
    const int64_t r = std::max(0, std::min({rect.radius, (rect.x1 - rect.x0) / 2, (rect.y1 - rect.y0) / 2}));
    cover(image, {rect.x0, rect.y0, rect.x1, rect.y1}, color, [&](int x, int y) {
        // Keeps the right and bottom edges exclusive: at x1 the distance qx is exactly r, which
        // the circle test alone would accept.
        if (x < rect.x0 || x >= rect.x1 || y < rect.y0 || y >= rect.y1) return false;
        // How far the sample lies into a corner zone, 0 along the straight part. With sides at 0
        // and 20 and r = 5, the point (2, 1) gives 3 and 4, and 9 + 16 = 25 is just inside.
        int64_t qx = std::max<int64_t>({rect.x0 + r - x, x - (rect.x1 - r), 0});
        int64_t qy = std::max<int64_t>({rect.y0 + r - y, y - (rect.y1 - r), 0});
        return qx * qx + qy * qy <= r * r;
    });
}

void paint(engine::Image& image, std::initializer_list<Point> polygon, Color color) {
    if (polygon.size() < 3) return;
    const Point* points = polygon.begin();
    const size_t count = polygon.size();
    Box bounds{points[0].first, points[0].second, points[0].first, points[0].second};
    int64_t area = 0;
    for (size_t i = 0; i < count; ++i) {
        const Point& p = points[i];
        bounds = {std::min(bounds.x0, p.first), std::min(bounds.y0, p.second), std::max(bounds.x1, p.first),
                  std::max(bounds.y1, p.second)};
        // Adds up twice the signed area; only its sign is used, so the points may run either way
        // round.
        area += cross(points[0], p, points[(i + 1) % count].first, points[(i + 1) % count].second);
    }
    const int64_t winding = area < 0 ? -1 : 1;
    cover(image, bounds, color, [&](int x, int y) {
        for (size_t i = 0; i < count; ++i) {
            // A sample must lie on the inner side of every edge line, so the polygon has to be
            // convex.
            if (cross(points[i], points[(i + 1) % count], x, y) * winding < 0) return false;
        }
        return true;
    });
}

void paintGlow(engine::Image& image, const Ellipse& ellipse, Color color) {
    EllipseTest test(ellipse);
    // Strength is full until the depth falls to half the limit, then fades to the edge: with a
    // limit of 51200 the step is 100, so depth 25600 gives 256 and 12800 gives 128. The minimum of
    // 1 avoids dividing by zero for tiny ellipses.
    const int64_t step = std::max<int64_t>(1, test.limit / 512);
    Box pixels = pixelsOf(image, boundsOf(ellipse));
    for (int py = pixels.y0; py < pixels.y1; ++py) {
        for (int px = pixels.x0; px < pixels.x1; ++px) {
            int64_t depth = test.depth(px * kUnit + kSub, py * kUnit + kSub);
            if (depth <= 0) continue;
            blend(pixelAt(image, px, py), color, static_cast<int>(std::min<int64_t>(256, depth / step)), 256);
        }
    }
}

// Scales the finished picture's alpha, rounding to the nearest value. Painting opaque first and
// calling this last keeps overlapping parts from adding up.
void applyOpacity(engine::Image& image, uint8_t alpha) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = static_cast<uint8_t>((image.pixels[i] * alpha + 127) / 255);
}

// The amount runs from 0 (all from) to 256 (all to), and the alpha stays that of from: 100 towards
// 200 by 64 gives 125.
Color mix(Color from, Color to, int amount) {
    auto channel = [amount](int a, int b) {
        return static_cast<uint8_t>((a * (256 - amount) + b * amount + 128) >> 8);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), from.a};
}

Color darker(Color color, int amount) {
    return mix(color, {0, 0, 0, 255}, amount);
}

Color lighter(Color color, int amount) {
    return mix(color, {255, 255, 255, 255}, amount);
}

Color opaque(Color color) {
    return {color.r, color.g, color.b, 255};
}

Color contrasting(Color color) {
    // The weights add up to 1000, so the brightness stays within 0 to 255; alpha plays no part.
    int luma = (299 * color.r + 587 * color.g + 114 * color.b) / 1000;
    return luma >= 128 ? Color{0, 0, 0, 255} : Color{255, 255, 255, 255};
}

}  // namespace placeholders
