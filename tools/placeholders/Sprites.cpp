/*
 * Draws each sprite as a stack of flat ellipses, rounded rectangles and triangles, painted back to
 * front so that later shapes cover the joins of earlier ones. Every draw function takes its
 * measures from a Layout built on the image or, for the beam, from the pixel width, so one design
 * scales to any picture size. Tones are derived from the sprite's single colour, apart from a few
 * fixed ones such as eyes and exhaust. The order of the paint calls is therefore part of each
 * design. Where a label is drawn, it goes last, through drawSmallCaption, which leaves it out if
 * it does not fit.
 */
#include "tools/placeholders/Sprites.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tools/placeholders/Surfaces.h"

namespace placeholders {
namespace {

// Places shapes in thousandths of the picture's width (x), height (y) or shorter side (s); the
// results are in units.
struct Layout {
    // Sizes are held in units, kUnit to a pixel, so positions can fall between pixels.
    explicit Layout(const engine::Image& image)
        : w(image.width * kUnit), h(image.height * kUnit), side(std::min(w, h)) {}
    // The product is formed in 64 bits because a width in units times 1000 could overflow an int.
    // The division drops the fraction: with w = 1600 units, x(333) is 532800 / 1000 = 532.
    int x(int permille) const { return static_cast<int>(int64_t{w} * permille / 1000); }
    int y(int permille) const { return static_cast<int>(int64_t{h} * permille / 1000); }
    int s(int permille) const { return static_cast<int>(int64_t{side} * permille / 1000); }
    // Both radii come from the shorter side, so the shape stays round when the picture is not
    // square; oval() stretches with the picture instead.
    Ellipse circle(int cx, int cy, int radius) const { return {x(cx), y(cy), s(radius), s(radius)}; }
    Ellipse oval(int cx, int cy, int rx, int ry) const { return {x(cx), y(cy), x(rx), y(ry)}; }
    RoundRect rect(int x0, int y0, int x1, int y1, int radius) const {
        return {x(x0), y(y0), x(x1), y(y1), s(radius)};
    }
    Point at(int px, int py) const { return {x(px), y(py)}; }
    // A caption's room, in pixels.
    Box room(int x0, int y0, int x1, int y1) const {
        // Captions are placed on whole pixels, so each edge loses its fraction of a pixel here.
        return {x(x0) / kUnit, y(y0) / kUnit, x(x1) / kUnit, y(y1) / kUnit};
    }
    // side must stay declared after w and h: members are initialised in declaration order, and its
    // initialiser reads both.
    int w, h, side;
};

const Color kWhite{255, 255, 255, 255};
const Color kInk{24, 24, 32, 255};

// Two eyes looking slightly down and in.
void drawEyes(engine::Image& image, const Layout& l, int cy, int apart, int radius, int lift) {
    // cy, apart and radius are in thousandths, but lift is already in units and moves the eyes
    // down when positive. The monster's call with apart 140 puts the eyes at 360 and 640.
    for (int side : {-1, 1}) {
        const int cx = 500 + side * apart;
        paint(image, Ellipse{l.x(cx), l.y(cy) + lift, l.s(radius), l.s(radius * 11 / 10)}, kWhite);
        // The pupil is half the eye's size and shifted a quarter radius towards the middle: for
        // radius 95 the shift is 23, giving 383 and 617.
        paint(image,
              Ellipse{l.x(cx - side * radius / 4), l.y(cy) + lift + l.s(radius / 4), l.s(radius / 2),
                      l.s(radius / 2)},
              kInk);
    }
}

}  // namespace

void drawShadow(engine::Image& image, const Sprite& sprite) {
    paintGlow(image, Layout(image).oval(500, 500, 500, 500), sprite.color);
}

// The wide patch goes down first so that the lighter core, about half its size, lands on top of
// it.
void drawGlow(engine::Image& image, const Sprite& sprite) {
    drawShadow(image, sprite);
    paintGlow(image, Layout(image).oval(500, 500, 260, 260), lighter(sprite.color, 150));
}

void drawRing(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    // On a square picture the band covers 80 to 160 from each edge, so the cross-hairs below,
    // which run from the edge to 240, cut through it and end inside the ring.
    paintRing(image, l.circle(500, 500, 420), l.circle(500, 500, 340), sprite.color);
    // Cross-hairs through the ring and a dot at its centre.
    const int tick = 30;
    paint(image, l.rect(500 - tick, 0, 500 + tick, 240, 0), sprite.color);
    paint(image, l.rect(500 - tick, 760, 500 + tick, 1000, 0), sprite.color);
    paint(image, l.rect(0, 500 - tick, 240, 500 + tick, 0), sprite.color);
    paint(image, l.rect(760, 500 - tick, 1000, 500 + tick, 0), sprite.color);
    paint(image, l.circle(500, 500, 50), sprite.color);
}

void drawBeam(engine::Image& image, const Sprite& sprite) {
    // The same across every row, so the middle piece repeats along the beam without a seam.
    const Color core = lighter(sprite.color, 170);
    for (int x = 0; x < image.width; ++x) {
        // Works on the column's centre, doubled to stay in integers, so both halves mirror
        // exactly. With a width of 8, column 3 gives 1 * 256 / 8 = 32 and column 0 gives 7 * 256 /
        // 8 = 224.
        const int off = std::abs(2 * x + 1 - image.width) * 256 / image.width;  // 0 mid, 256 edge
        Color tone = off < 60 ? core : sprite.color;
        // The fade starts at 100 and spans the remaining 156 steps, so it leaves full opacity
        // without a jump: 160 gives 96 * 255 / 156 = 156, and 224 gives 52.
        tone.a = static_cast<uint8_t>(off < 100 ? 255 : std::max(0, (256 - off) * 255 / 156));
        fillRect(image, {x, 0, x + 1, image.height}, tone);
    }
}

void drawMonster(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color body = sprite.color, dark = darker(body, 70), belly = lighter(body, 64);
    // Idle frames breathe, walking ones lift a foot in turn.
    const int bob = sprite.frame % 2 == 1 ? l.s(12) : 0;
    const int step = l.y(40);
    // Frame 1 raises the left foot and frame 3 the right, while 0 and 2 keep both down; bob lowers
    // the body on the two odd frames, so a step and a dip coincide.
    paint(image, Ellipse{l.x(300), l.y(905) - (sprite.frame % 4 == 1 ? step : 0), l.x(140), l.y(85)}, dark);
    paint(image, Ellipse{l.x(700), l.y(905) - (sprite.frame % 4 == 3 ? step : 0), l.x(140), l.y(85)}, dark);
    paint(image, {l.at(250, 300), l.at(330, 60), l.at(430, 200)}, dark);
    paint(image, {l.at(750, 300), l.at(670, 60), l.at(570, 200)}, dark);
    // The body hides the inner parts of the feet and horns. Everything from here on must add bob,
    // or it would slide against the body between frames.
    paint(image, Ellipse{l.x(500), l.y(530) + bob, l.x(450), l.y(390)}, body);
    paint(image, Ellipse{l.x(500), l.y(690) + bob, l.x(270), l.y(190)}, belly);
    drawEyes(image, l, 400, 140, 95, bob);
    paint(image, Ellipse{l.x(500), l.y(580) + bob, l.x(120), l.y(45)}, darker(body, 170));
    paint(image, {{l.x(430), l.y(560) + bob}, {l.x(470), l.y(560) + bob}, {l.x(450), l.y(610) + bob}},
          kWhite);
    paint(image, {{l.x(530), l.y(560) + bob}, {l.x(570), l.y(560) + bob}, {l.x(550), l.y(610) + bob}},
          kWhite);
    Box room = l.room(280, 740, 720, 840);
    // The room is in pixels and bob in units, hence the division. A dip of less than a pixel
    // leaves the caption still: 12 thousandths of 64 pixels moves it by 0, of 128 pixels by 1.
    room.y0 += bob / kUnit, room.y1 += bob / kUnit;
    drawSmallCaption(image, sprite.label, room, belly);
}

void drawSoldier(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color suit = sprite.color, dark = darker(suit, 80);
    // A walk's four frames: legs apart, together, apart the other way, together.
    const int stride = (sprite.frame % 4 == 1 ? 1 : sprite.frame % 4 == 3 ? -1 : 0) * 70;
    // The legs start at 660 and the torso, painted later, reaches 720, so the overlap closes the
    // hips. In frame 1 the left leg moves from 300 to 230 and the right from 520 to 590.
    paint(image, l.rect(300 - stride, 660, 480 - stride, 980, 80), dark);
    paint(image, l.rect(520 + stride, 660, 700 + stride, 980, 80), dark);
    paint(image, l.rect(110, 340, 290, 660, 80), dark);
    paint(image, l.rect(710, 340, 890, 660, 80), dark);
    paint(image, l.rect(250, 320, 750, 720, 120), suit);
    paint(image, l.oval(500, 220, 230, 130), lighter(suit, 170));
    paint(image, l.oval(500, 130, 260, 100), dark);
    paint(image, l.rect(220, 150, 780, 195, 20), dark);
}

void drawHero(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color suit = sprite.color, cape = darker(suit, 90), dark = darker(suit, 150);
    // The cape comes first so that it hangs behind the legs and body.
    paint(image, {l.at(330, 270), l.at(670, 270), l.at(900, 930), l.at(100, 930)}, cape);
    paint(image, l.rect(370, 620, 485, 930, 40), dark);
    paint(image, l.rect(515, 620, 630, 930, 40), dark);
    paint(image, l.rect(230, 300, 330, 600, 50), suit);
    paint(image, l.rect(670, 300, 770, 600, 50), suit);
    paint(image, l.rect(320, 270, 680, 660, 70), suit);
    paint(image, l.rect(320, 560, 680, 610, 0), lighter(suit, 150));
    paint(image, l.oval(500, 420, 90, 70), lighter(suit, 120));
    paint(image, l.oval(500, 160, 150, 120), lighter(suit, 190));
    paint(image, l.rect(350, 120, 650, 175, 20), dark);
    // Cape and legs end at 930, which leaves the strip below them free for the caption.
    drawSmallCaption(image, sprite.label, l.room(0, 935, 1000, 1000), suit);
}

void drawBase(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color wall = sprite.color, roof = darker(wall, 80);
    paint(image, l.rect(80, 430, 920, 1000, 30), wall);
    // The eaves reach down to 470, past the wall's top at 430, so the roof covers the wall's
    // rounded upper corners. The caption then fits between the eaves and the windows at 560.
    paint(image, {l.at(20, 470), l.at(500, 50), l.at(980, 470)}, roof);
    paint(image, l.rect(410, 700, 590, 1000, 40), darker(wall, 140));
    paint(image, l.rect(170, 560, 320, 700, 20), lighter(wall, 150));
    paint(image, l.rect(680, 560, 830, 700, 20), lighter(wall, 150));
    drawSmallCaption(image, sprite.label, l.room(80, 470, 920, 560), wall);
}

void drawFireball(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    // A ball at the bottom with its flame trailing up; each layer smaller and hotter.
    const int radius = std::min(l.x(460), l.y(300));
    // The radius is limited by both width and height, so the ball fits a narrow picture and leaves
    // a tall one room for the flame. The centre is set from the bottom edge, with a small margin
    // below the ball.
    const int cy = l.h - radius - l.y(20);
    const Color tones[] = {sprite.color, lighter(sprite.color, 110), lighter(sprite.color, 210)};
    for (int layer = 0; layer < 3; ++layer) {
        // The layers have 100, 70 and 40 percent of the radius.
        const int r = radius * (10 - 3 * layer) / 10;
        const int tip = l.y(250 * layer);
        // Moves smaller layers down by half of what they lost, which keeps them inside the one
        // before: for radius 100 the centres drop by 0, 15 and 30, and the bottoms lie 100, 85 and
        // 70 below cy.
        const int centre = cy + (radius - r) / 2;
        paint(image, Ellipse{l.w / 2, centre, r, r}, tones[layer]);
        // The flame's lower corners lie at 0.9 and 0.4 of the radius from the centre, a distance
        // of about 0.98, so they stay just inside the ball and do not show as points.
        paint(image,
              {{l.w / 2 - r * 9 / 10, centre - r * 4 / 10},
               {l.w / 2, tip},
               {l.w / 2 + r * 9 / 10, centre - r * 4 / 10}},
              tones[layer]);
    }
}

void drawRocket(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color hull = sprite.color, trim = darker(hull, 100);
    paint(image, l.oval(500, 900, 150, 90), Color{255, 160, 48, 255});
    paint(image, {l.at(300, 600), l.at(20, 880), l.at(300, 860)}, trim);
    paint(image, {l.at(700, 600), l.at(980, 880), l.at(700, 860)}, trim);
    // Covers the fins' inner edges, which reach 10 thousandths under the hull, and the upper part
    // of the exhaust.
    paint(image, l.rect(290, 150, 710, 870, 150), hull);
    paint(image, {l.at(290, 200), l.at(500, 0), l.at(710, 200)}, trim);
    paint(image, l.rect(290, 400, 710, 440, 0), trim);
}

void drawGod(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color robe = sprite.color, skin = lighter(robe, 170);
    paintRing(image, l.oval(500, 90, 250, 55), l.oval(500, 90, 185, 32), lighter(robe, 120));
    paint(image, {l.at(370, 380), l.at(630, 380), l.at(920, 1000), l.at(80, 1000)}, robe);
    paint(image, l.oval(500, 420, 220, 80), robe);
    paint(image, l.oval(500, 260, 150, 120), skin);
    // The beard follows the face and robe because it overlaps both, from 300 down to 600.
    paint(image, {l.at(380, 300), l.at(620, 300), l.at(500, 600)}, lighter(robe, 225));
    paint(image, l.rect(180, 470, 320, 760, 60), darker(robe, 50));
    paint(image, l.rect(680, 470, 820, 760, 60), darker(robe, 50));
    drawSmallCaption(image, sprite.label, l.room(100, 860, 900, 960), robe);
}

void drawAssistant(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color skin = sprite.color, hair = darker(skin, 150), dress = darker(skin, 96);
    paint(image, l.rect(170, 200, 830, 720, 200), hair);
    paint(image, l.rect(60, 610, 940, 1000, 260), dress);
    paint(image, l.rect(420, 500, 580, 640, 40), skin);
    paint(image, l.oval(500, 380, 230, 170), skin);
    // Painted after the face to form the fringe. It ends at 330, above the eyes at 390; moving it
    // earlier would leave the forehead bare.
    paint(image, l.oval(500, 220, 260, 110), hair);
    for (int side : {-1, 1})
        paint(image, l.oval(500 + side * 90, 390, 35, 25), kInk);
    paint(image, l.oval(500, 470, 60, 14), darker(skin, 120));
    drawSmallCaption(image, sprite.label, l.room(60, 900, 940, 980), dress);
}

void drawKey(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    const Color metal = sprite.color;
    paintRing(image, l.circle(270, 500, 220), l.circle(270, 500, 110), metal);
    // On a square picture the ring reaches 490, so a shaft starting at 460 joins it without
    // entering the hole, which ends at 380. The teeth likewise start 10 inside the shaft.
    paint(image, l.rect(460, 450, 940, 550, 20), metal);
    paint(image, l.rect(760, 540, 820, 700, 10), metal);
    paint(image, l.rect(870, 540, 930, 660, 10), metal);
    drawSmallCaption(image, sprite.label, l.room(0, 780, 1000, 900), metal);
}

void drawFinger(engine::Image& image, const Sprite& sprite) {
    const Layout l(image);
    // The index finger points up from the fist's left, the others curled beside it; a darker copy
    // one pixel larger outlines the hand on light ground.
    const Color skin = sprite.color, edge = darker(skin, 110);
    // The fingertip stays 20 thousandths below the top edge, which leaves a full pixel for the
    // outline in pictures at least 50 pixels high.
    const RoundRect parts[] = {l.rect(200, 20, 400, 600, 100), l.rect(160, 420, 880, 980, 180),
                               l.rect(400, 390, 580, 560, 90), l.rect(560, 410, 730, 570, 85),
                               l.rect(710, 440, 870, 590, 80)};
    // All outlines are painted before any skin. With a single loop, the edge of a later part would
    // draw a line across the parts already filled; this way only the rim of the whole hand stays
    // dark.
    for (const RoundRect& r : parts)
        paint(image, RoundRect{r.x0 - kUnit, r.y0 - kUnit, r.x1 + kUnit, r.y1 + kUnit, r.radius + kUnit},
              edge);
    for (const RoundRect& r : parts)
        paint(image, r, skin);
    paint(image, l.rect(240, 40, 360, 140, 60), lighter(skin, 120));
}

}  // namespace placeholders
