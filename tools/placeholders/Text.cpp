#include "tools/placeholders/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <stb_easy_font.h>

namespace placeholders {
namespace {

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

// Draws `quads` scaled by `scale` samples per unit with the font origin at sample (originX,
// originY), clipped to `clip` (in pixels).
void drawQuads(engine::Image& image, const std::vector<Box>& quads, int scale, int originX, int originY,
               const Box& clip, Color ink) {
    Box samples;
    for (const Box& quad : quads) {
        samples = unite(samples, {originX + quad.x0 * scale, originY + quad.y0 * scale,
                                  originX + quad.x1 * scale, originY + quad.y1 * scale});
    }
    Box pixels{std::max({clip.x0, 0, samples.x0 / kSub}), std::max({clip.y0, 0, samples.y0 / kSub}),
               std::min({clip.x1, image.width, (samples.x1 + kSub - 1) / kSub}),
               std::min({clip.y1, image.height, (samples.y1 + kSub - 1) / kSub})};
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
                blend(&image.pixels[(static_cast<size_t>(py) * image.width + px) * 4], ink, coverage,
                      kSub * kSub);
            }
        }
    }
}

}  // namespace

int fitText(const std::string& text, int roomWidth, int roomHeight, int maxScale) {
    Box box = inkBox(glyphQuads(text));
    return std::min(maxScale, fitScale(box.width(), box.height(), roomWidth, roomHeight));
}

int textWidth(const std::string& text, int scale) {
    return (inkBox(glyphQuads(text)).width() * scale + kSub - 1) / kSub;
}

int textHeight(const std::string& text, int scale) {
    return (inkBox(glyphQuads(text)).height() * scale + kSub - 1) / kSub;
}

void drawText(engine::Image& image, const std::string& text, int scale, Box room, Color ink) {
    if (scale <= 0) return;
    std::vector<Box> quads = glyphQuads(text);
    Box box = inkBox(quads);
    int x = centredStart(room.x0, room.width(), box.width() * scale, scale) - box.x0 * scale;
    int y = centredStart(room.y0, room.height(), box.height() * scale, scale) - box.y0 * scale;
    drawQuads(image, quads, scale, x, y, room, ink);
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

}  // namespace placeholders
