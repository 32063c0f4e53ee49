/*
 * Draws the picture for one manifest entry. renderPlaceholder clears the image, then either draws
 * a charmap's glyphs or hands over to drawKind, which picks the drawing function for the entry's
 * kind. Apart from Flat, kinds are drawn in an opaque colour and the entry's alpha is applied once
 * to the finished picture.
 */
#include "tools/placeholders/Placeholder.h"

#include <cctype>

#include "tools/placeholders/Canvas.h"
#include "tools/placeholders/Sprites.h"
#include "tools/placeholders/Surfaces.h"
#include "tools/placeholders/Text.h"

namespace placeholders {
namespace {

// The number the file's name ends in, before its extension ("walk03.png" is 3): which frame of an
// animation the picture is. Zero for none.
int frameNumber(const std::string& path) {
    // For "walk03.png" `end` is 6 and `start` moves back to 4, leaving "03". parsePath has made
    // sure of an extension, so there is a dot to find. A digit in a folder name does not count
    // unless the digits run up to that dot.
    size_t end = path.find_last_of('.');
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1])))
        --start;
    int frame = 0;
    // Stopping at a million keeps a long run of digits from overflowing: the largest result is
    // 999,999 * 10 + 9.
    for (size_t i = start; i < end && frame < 1'000'000; ++i)
        frame = frame * 10 + (path[i] - '0');
    return frame;
}

void drawKind(engine::Image& image, const Entry& entry) {
    const Color color = opaque(entry.color);
    const Sprite sprite{color, entry.label, frameNumber(entry.path)};
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // Kind is added.
    switch (entry.kind) {
        case Kind::Flat:
            return drawFlat(image, entry.color, entry.label);
        case Kind::Fill:
            return fill(image, color);
        case Kind::Surface:
            return drawSurface(image, color, entry.label);
        case Kind::Stripes:
            return drawStripes(image, color, entry.label);
        case Kind::Bricks:
            return drawBricks(image, color, entry.label);
        case Kind::Gradient:
            return drawGradient(image, color, entry.label);
        case Kind::Bar:
            return drawBar(image, color, entry.label);
        case Kind::Hazard:
            return drawHazard(image, color);
        case Kind::Panel:
            return drawPanel(image, color, entry.label);
        case Kind::Sign:
            return drawSign(image, color, entry.label);
        case Kind::Plate:
            return drawPlate(image, color, entry.label);
        case Kind::Text:
            return drawLettering(image, color, entry.label);
        case Kind::Glow:
            return drawGlow(image, sprite);
        case Kind::Shadow:
            return drawShadow(image, sprite);
        case Kind::Ring:
            return drawRing(image, sprite);
        case Kind::Beam:
            return drawBeam(image, sprite);
        case Kind::Monster:
            return drawMonster(image, sprite);
        case Kind::Soldier:
            return drawSoldier(image, sprite);
        case Kind::Hero:
            return drawHero(image, sprite);
        case Kind::Base:
            return drawBase(image, sprite);
        case Kind::Fireball:
            return drawFireball(image, sprite);
        case Kind::Rocket:
            return drawRocket(image, sprite);
        case Kind::God:
            return drawGod(image, sprite);
        case Kind::Assistant:
            return drawAssistant(image, sprite);
        case Kind::Key:
            return drawKey(image, sprite);
        case Kind::Finger:
            return drawFinger(image, sprite);
    }
}

}  // namespace

engine::Image renderPlaceholder(const Entry& entry) {
    engine::Image image{entry.width, entry.height, {}};
    // Clear pixels keep the colour so filtering at the edges of what is drawn never darkens them.
    fill(image, {entry.color.r, entry.color.g, entry.color.b, 0});
    // A charmap entry returns before its kind is looked at, so a style rule that matches it does
    // not change the picture.
    if (entry.charmap) {
        drawCharmap(image, *entry.charmap, entry.color);
        return image;
    }
    drawKind(image, entry);
    // Flat was given the colour with its alpha, so scaling again would count it twice: 128 would
    // end near 64. Pixels left clear stay at 0 whatever the factor.
    if (entry.kind != Kind::Flat) applyOpacity(image, entry.color.a);
    return image;
}

}  // namespace placeholders
