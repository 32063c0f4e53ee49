#include "tools/placeholders/Placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <stb_easy_font.h>

namespace placeholders {
namespace {

// Glyphs are rasterised on a grid of kSub x kSub samples per pixel, all in integers, so the
// output never depends on floating-point rounding.
constexpr int kSub = 4;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The font's quads, in font units with y down, as drawn from the origin.
std::vector<Box> glyphQuads(const std::string& text) {
    constexpr int kBytesPerQuad = 64;
    constexpr int kMaxQuadsPerChar = 32;
    // The font indexes its tables by character, so anything outside printable ASCII must not reach it.
    std::string mutableText = text;
    for (char& c : mutableText) {
        if (c < 32 || c > 126) c = '?';
    }
    std::vector<char> buffer(kBytesPerQuad * kMaxQuadsPerChar * (text.size() + 1));
    int count = stb_easy_font_print(0, 0, mutableText.data(), nullptr, buffer.data(),
                                    static_cast<int>(buffer.size()));
    std::vector<Box> quads;
    for (int q = 0; q < count; ++q) {
        float corner[4][2];
        for (int v = 0; v < 4; ++v) {
            std::memcpy(corner[v], buffer.data() + q * kBytesPerQuad + v * 16, sizeof corner[v]);
        }
        // Corners 0 and 2 are opposite; the font only ever places them on whole units.
        quads.push_back(
            {static_cast<int>(std::lround(corner[0][0])), static_cast<int>(std::lround(corner[0][1])),
             static_cast<int>(std::lround(corner[2][0])), static_cast<int>(std::lround(corner[2][1]))});
    }
    return quads;
}

Box inkBox(const std::vector<Box>& quads) {
    Box box;
    for (const Box& quad : quads)
        box = unite(box, quad);
    return box;
}

// Largest scale, in samples per font unit, that fits `ink` into `room` pixels; whole pixels per
// unit when it is at least one, so large labels stay crisp. Zero when even the smallest won't fit.
int fitScale(int inkWidth, int inkHeight, int roomWidth, int roomHeight) {
    if (inkWidth <= 0 || inkHeight <= 0 || roomWidth <= 0 || roomHeight <= 0) return 0;
    int scale = std::min(roomWidth * kSub / inkWidth, roomHeight * kSub / inkHeight);
    if (scale >= kSub) scale -= scale % kSub;
    return scale;
}

// Where, in samples, a run of `length` samples starts when centred in `room` pixels at `start`:
// on a pixel edge whenever the scale is whole pixels, so crisp glyphs stay crisp.
int centredStart(int start, int room, int length, int scale) {
    int offset = (room * kSub - length) / 2;
    if (scale % kSub == 0) offset -= offset % kSub;
    return start * kSub + offset;
}

void blend(uint8_t* pixel, Color ink, int coverage) {
    constexpr int64_t kFull = 255 * kSub * kSub;
    int64_t inkWeight = int64_t{ink.a} * coverage * 255;
    int64_t backWeight = int64_t{pixel[3]} * (kFull - int64_t{ink.a} * coverage);
    int64_t total = inkWeight + backWeight;
    if (total == 0) return;
    const uint8_t inkRgb[3] = {ink.r, ink.g, ink.b};
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>((inkRgb[c] * inkWeight + pixel[c] * backWeight + total / 2) / total);
    }
    pixel[3] = static_cast<uint8_t>((total + kFull / 2) / kFull);
}

// Draws `quads` scaled by `scale` samples per unit with the font origin at sample (originX,
// originY), clipped to `clip` (in pixels).
void drawQuads(engine::Image& image, const std::vector<Box>& quads, int scale, int originX, int originY,
               const Box& clip, Color ink) {
    Box samples;
    for (const Box& quad : quads) {
        samples = unite(samples, {originX + quad.x0 * scale, originY + quad.y0 * scale,
                                  originX + quad.x1 * scale, originY + quad.y1 * scale});
    }
    Box pixels{std::max(clip.x0, samples.x0 / kSub), std::max(clip.y0, samples.y0 / kSub),
               std::min(clip.x1, (samples.x1 + kSub - 1) / kSub),
               std::min(clip.y1, (samples.y1 + kSub - 1) / kSub)};
    if (pixels.empty()) return;

    // Quads overlap where strokes meet, so coverage comes from a mask rather than summed areas.
    int maskWidth = pixels.width() * kSub;
    std::vector<uint8_t> mask(static_cast<size_t>(maskWidth) * pixels.height() * kSub, 0);
    for (const Box& quad : quads) {
        int x0 = std::max(originX + quad.x0 * scale, pixels.x0 * kSub) - pixels.x0 * kSub;
        int x1 = std::min(originX + quad.x1 * scale, pixels.x1 * kSub) - pixels.x0 * kSub;
        int y0 = std::max(originY + quad.y0 * scale, pixels.y0 * kSub) - pixels.y0 * kSub;
        int y1 = std::min(originY + quad.y1 * scale, pixels.y1 * kSub) - pixels.y0 * kSub;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                mask[static_cast<size_t>(y) * maskWidth + x] = 1;
        }
    }
    for (int py = pixels.y0; py < pixels.y1; ++py) {
        for (int px = pixels.x0; px < pixels.x1; ++px) {
            int coverage = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                const uint8_t* row = &mask[static_cast<size_t>((py - pixels.y0) * kSub + sy) * maskWidth];
                for (int sx = 0; sx < kSub; ++sx)
                    coverage += row[(px - pixels.x0) * kSub + sx];
            }
            if (coverage > 0) {
                blend(&image.pixels[(static_cast<size_t>(py) * image.width + px) * 4], ink, coverage);
            }
        }
    }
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

void drawBorder(engine::Image& image, Color color) {
    const uint8_t border[4] = {static_cast<uint8_t>(color.r * 3 / 4), static_cast<uint8_t>(color.g * 3 / 4),
                               static_cast<uint8_t>(color.b * 3 / 4), color.a};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) {
                std::copy_n(border, 4, &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4]);
            }
        }
    }
}

Color contrasting(Color color) {
    int luma = (299 * color.r + 587 * color.g + 114 * color.b) / 1000;
    return luma >= 128 ? Color{0, 0, 0, 255} : Color{255, 255, 255, 255};
}

// Leaves the border and a little air around the label.
int padding(int width, int height) {
    return 1 + std::max(1, std::min(width, height) / 10);
}

void drawLabel(engine::Image& image, const std::string& label, Color ink) {
    std::vector<Box> quads = glyphQuads(label);
    Box box = inkBox(quads);
    int pad = padding(image.width, image.height);
    Box room{pad, pad, image.width - pad, image.height - pad};
    int scale = fitScale(box.width(), box.height(), room.width(), room.height());
    if (scale == 0) return;
    int x = centredStart(room.x0, room.width(), box.width() * scale, scale) - box.x0 * scale;
    int y = centredStart(room.y0, room.height(), box.height() * scale, scale) - box.y0 * scale;
    drawQuads(image, quads, scale, x, y, {0, 0, image.width, image.height}, ink);
}

void drawCharmap(engine::Image& image, const Charmap& charmap, Color ink) {
    std::vector<std::vector<Box>> glyphs;
    int widest = 0;
    Box rows;  // the vertical extent of all glyphs together keeps one baseline
    for (char c : charmap.chars) {
        glyphs.push_back(glyphQuads(std::string(1, c)));
        Box box = inkBox(glyphs.back());
        widest = std::max(widest, box.width());
        rows = unite(rows, box);
    }
    int pad = std::max(1, std::min(charmap.cellWidth, charmap.cellHeight) / 10);
    int roomWidth = charmap.cellWidth - 2 * pad;
    int roomHeight = charmap.cellHeight - 2 * pad;
    int scale = fitScale(widest, rows.height(), roomWidth, roomHeight);
    if (scale == 0) return;
    int columns = image.width / charmap.cellWidth;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Box box = inkBox(glyphs[i]);
        if (box.empty()) continue;
        Box cell{static_cast<int>(i % columns) * charmap.cellWidth,
                 static_cast<int>(i / columns) * charmap.cellHeight, 0, 0};
        cell.x1 = cell.x0 + charmap.cellWidth;
        cell.y1 = cell.y0 + charmap.cellHeight;
        int x = centredStart(cell.x0 + pad, roomWidth, box.width() * scale, scale) - box.x0 * scale;
        int y = centredStart(cell.y0 + pad, roomHeight, rows.height() * scale, scale) - rows.y0 * scale;
        drawQuads(image, glyphs[i], scale, x, y, cell, ink);
    }
}

}  // namespace

engine::Image renderPlaceholder(const Entry& entry) {
    engine::Image image{entry.width, entry.height, {}};
    if (entry.charmap) {
        // Clear pixels keep the ink's colour so filtering at glyph edges never darkens them.
        fill(image, {entry.color.r, entry.color.g, entry.color.b, 0});
        drawCharmap(image, *entry.charmap, entry.color);
        return image;
    }
    fill(image, entry.color);
    drawBorder(image, entry.color);
    if (!entry.label.empty()) drawLabel(image, entry.label, contrasting(entry.color));
    return image;
}

}  // namespace placeholders
