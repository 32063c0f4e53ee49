#include "tools/placeholders/Surfaces.h"

#include <algorithm>
#include <climits>

#include "tools/placeholders/Text.h"

namespace placeholders {
namespace {

int clampInt(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// The divisor of `side` nearest `target` (the smaller on a tie): a texture's period that tiles.
int periodFor(int side, int target) {
    int best = side;
    for (int d = 1; d <= side; ++d) {
        if (side % d == 0 && std::abs(d - target) < std::abs(best - target)) best = d;
    }
    return best;
}

// The tone of a texture's lines and of quiet captions: a little of the way to black or white.
Color faint(Color color, int amount) {
    return mix(color, contrasting(color), amount);
}

void drawRoundedFrame(engine::Image& image, Color edge, Color body, int radius, int rim) {
    const int w = image.width * kUnit, h = image.height * kUnit;
    radius *= kUnit;
    rim *= kUnit;
    paint(image, RoundRect{0, 0, w, h, radius}, edge);
    paint(image, RoundRect{rim, rim, w - rim, h - rim, std::max(0, radius - rim)}, body);
}

// The caption as large as fits `room`, up to `maxHeight` pixels high, centred.
void drawFittedCaption(engine::Image& image, const std::string& label, Box room, int maxHeight, Color ink) {
    if (label.empty()) return;
    drawText(image, label, fitText(label, room.width(), std::min(room.height(), maxHeight), INT_MAX), room,
             ink);
}

// A caption a few pixels high in the bottom-left corner, `inset` pixels in, in a tone close to the
// colour it stands on; nothing where it would not fit.
void drawCornerCaption(engine::Image& image, const std::string& label, Color on, int inset) {
    if (label.empty()) return;
    const int w = textWidth(label, kPixelScale), h = textHeight(label, kPixelScale);
    if (w > image.width - 2 * inset || h > image.height - 2 * inset) return;
    drawText(image, label, kPixelScale, {inset, image.height - inset - h, inset + w, image.height - inset},
             faint(on, 72));
}

}  // namespace

void drawSmallCaption(engine::Image& image, const std::string& label, Box room, Color on) {
    if (label.empty() || textWidth(label, kPixelScale) > room.width() ||
        textHeight(label, kPixelScale) > room.height()) {
        return;
    }
    drawText(image, label, kPixelScale, room, faint(on, 150));
}

void drawFlat(engine::Image& image, Color color, const std::string& label) {
    fill(image, color);
    const Color border{static_cast<uint8_t>(color.r * 3 / 4), static_cast<uint8_t>(color.g * 3 / 4),
                       static_cast<uint8_t>(color.b * 3 / 4), color.a};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) {
                uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                pixel[0] = border.r, pixel[1] = border.g, pixel[2] = border.b, pixel[3] = border.a;
            }
        }
    }
    if (label.empty()) return;
    // Leaves the border and a little air around the label.
    const int pad = 1 + std::max(1, std::min(image.width, image.height) / 10);
    Box room{pad, pad, image.width - pad, image.height - pad};
    drawText(image, label, fitText(label, room.width(), room.height(), INT_MAX), room, contrasting(color));
}

void drawSurface(engine::Image& image, Color color, const std::string& label) {
    fill(image, color);
    // Lines half a cell in from the edges, so a picture a whole number of cells across is symmetric.
    const int cellX = periodFor(image.width, 32), cellY = periodFor(image.height, 32);
    const Color line = faint(color, 10);
    for (int x = cellX / 2; x < image.width; x += cellX)
        fillRect(image, {x, 0, x + 1, image.height}, line);
    for (int y = cellY / 2; y < image.height; y += cellY)
        fillRect(image, {0, y, image.width, y + 1}, line);
    drawCornerCaption(image, label, color, 4);
}

void drawStripes(engine::Image& image, Color color, const std::string& label) {
    fill(image, color);
    const int band = periodFor(image.height, 24);
    for (int y = 0; y < image.height; y += band) {
        fillRect(image, {0, y, image.width, y + band / 2}, lighter(color, 6));
        fillRect(image, {0, y + band / 2, image.width, y + band / 2 + 1}, darker(color, 14));
    }
    drawCornerCaption(image, label, color, 4);
}

void drawBricks(engine::Image& image, Color color, const std::string& label) {
    fill(image, darker(color, 40));
    const int course = periodFor(image.height, 20);
    const int brick = periodFor(image.width, 2 * course);
    for (int row = 0; row * course < image.height; ++row) {
        const int y = row * course;
        // Every other course starts half a brick in, and bricks alternate in tone: the brick cut at
        // the left edge reappears whole-toned at the right, so a wall an even number of bricks wide
        // tiles.
        for (int i = -(row % 2); i * brick < image.width; ++i) {
            const int x = i * brick + (row % 2) * brick / 2;
            fillRect(image, {x + 1, y + 1, x + brick, y + course},
                     lighter(color, (i + row) % 2 == 0 ? 0 : 8));
        }
    }
    drawCornerCaption(image, label, color, 4);
}

void drawGradient(engine::Image& image, Color color, const std::string& label) {
    fill(image, color);
    const Color top = lighter(color, 28), bottom = darker(color, 40);
    for (int y = 0; y < image.height; ++y)
        fillRect(image, {0, y, image.width, y + 1},
                 mix(top, bottom, y * 256 / std::max(1, image.height - 1)));
    drawCornerCaption(image, label, color, 8);
}

void drawBar(engine::Image& image, Color color, const std::string& label) {
    fill(image, color);
    const int edge = clampInt(image.height / 16, 1, 3);
    fillRect(image, {0, 0, image.width, edge}, lighter(color, 56));
    fillRect(image, {0, image.height - edge, image.width, image.height}, darker(color, 56));
    drawFittedCaption(image, label, {4, edge + 1, image.width - 4, image.height - edge - 1},
                      clampInt(image.height * 45 / 100, 5, 24), contrasting(color));
}

void drawHazard(engine::Image& image, Color color) {
    fill(image, darker(color, 120));
    const int w = image.width * kUnit, h = image.height * kUnit;
    const int stripe = std::max(4, std::min(image.width, image.height) / 3) * kUnit;
    for (int x = -h; x < w + h; x += 2 * stripe)
        paint(image, {{x, 0}, {x + stripe, 0}, {x + stripe - h, h}, {x - h, h}}, color);
}

void drawPanel(engine::Image& image, Color color, const std::string& label) {
    const int side = std::min(image.width, image.height);
    const int radius = clampInt(side / 10, 2, 14);
    const int rim = clampInt(side / 50, 1, 3);
    drawRoundedFrame(image, faint(color, 64), color, radius, rim);
    drawCornerCaption(image, label, color, rim + radius / 2 + 3);
}

void drawSign(engine::Image& image, Color color, const std::string& label) {
    drawPanel(image, color, "");
    const int pad = clampInt(std::min(image.width, image.height) / 10, 2, 14) + 4;
    drawFittedCaption(image, label, {pad, pad, image.width - pad, pad + image.height / 5},
                      clampInt(image.height / 10, 5, 24), contrasting(color));
}
void drawPlate(engine::Image& image, Color color, const std::string& label) {
    const int side = std::min(image.width, image.height);
    const int radius = clampInt(side / 4, 2, 16);
    const int rim = clampInt(side / 28, 1, 3);
    const int shine = std::max(1, image.height / 24);
    drawRoundedFrame(image, darker(color, 80), lighter(color, 64), radius, rim);
    // The body covers all of the highlight but a thin crescent along the top.
    const int w = image.width * kUnit, h = image.height * kUnit;
    paint(image,
          RoundRect{rim * kUnit, (rim + shine) * kUnit, w - rim * kUnit, h - rim * kUnit,
                    std::max(0, radius - rim) * kUnit},
          color);
    const int pad = rim + 2;
    drawFittedCaption(image, label, {pad, pad, image.width - pad, image.height - pad},
                      clampInt(image.height / 2, 5, 28), contrasting(color));
}

void drawLettering(engine::Image& image, Color color, const std::string& label) {
    if (label.empty()) return;
    Box room{2, 2, image.width - 2, image.height - 2};
    const int scale = fitText(label, room.width(), std::min(room.height(), image.height * 60 / 100), INT_MAX);
    const Color outline = darker(color, 176);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                drawText(image, label, scale, {room.x0 + dx, room.y0 + dy, room.x1 + dx, room.y1 + dy},
                         outline);
        }
    }
    drawText(image, label, scale, room, color);
}

}  // namespace placeholders
