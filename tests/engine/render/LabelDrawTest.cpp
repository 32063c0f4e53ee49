/*
 * Draws labels of several kinds at double scale and compares the area they really ink with the box
 * they report. inkBox() scans the frame that draw() reads back and returns the bounds of what
 * differs from the clear colour. That area must stay inside the label's bounding box and also fill
 * a good part of it, so both spilled and shrunken text fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GLSceneTest.h"
#include "engine/text/Label.h"

using namespace engine;
using namespace render_test;

namespace {

using GLLabel = GLSceneTest;

// The smallest rectangle, from the bottom-left, holding every pixel that is not the clear colour.
Rect inkBox(const Image& frame, const Color4B& clear) {
    // The bounds start inverted, so the first inked pixel sets all four and a maxX still at -1
    // means there was none.
    int minX = frame.width, minY = frame.height, maxX = -1, maxY = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // The tolerance is wider than the default 2, so the faintest antialiased fringe does
            // not count as ink.
            if (near(pixelAt(frame, x, y), clear, 8)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return Rect::ZERO;
    // Both ends are inclusive: columns 3 to 5 make a width of 3.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

struct LabelCase {
    const char* name;
    // A plain function pointer, so a label is built only when its case runs, with the fixture's
    // director already in place.
    Label* (*make)();
};

TEST_F(GLLabel, DrawsItsGlyphsInsideItsMeasuredBox) {
    const LabelCase cases[] = {
        {"system font", [] { return Label::createWithSystemFont("Hello, world", "", 40); }},
        {"Japanese through the fallback face",
         [] {
             return Label::createWithSystemFont(
                 "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", "", 40);
         }},
        {"two lines", [] { return Label::createWithSystemFont("Gold\nCoins", "", 32); }},
        {"char map", [] { return Label::createWithCharMap("fonts/number_test.png", 16, 19, ','); }},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = Scene::create();
        Label* label = c.make();
        // The char map label is created without text; this string uses only the map's first
        // character, the comma, and digits, which follow it in ASCII.
        if (label->getString().empty()) label->setString("12,345");
        label->setPosition(320, 480);
        label->setScale(2);
        scene->addChild(label);
        Image frame = draw(scene);
        Rect box = label->getBoundingBox();
        Rect ink = inkBox(frame, kBlack);
        ASSERT_GT(ink.size.width, 0) << "nothing drawn";
        // Edge pixels may be touched by antialiasing: allow one pixel.
        EXPECT_GE(ink.getMinX(), box.getMinX() - 1);
        EXPECT_LE(ink.getMaxX(), box.getMaxX() + 1);
        EXPECT_GE(ink.getMinY(), box.getMinY() - 1);
        EXPECT_LE(ink.getMaxY(), box.getMaxY() + 1);
        // And the glyphs fill the box's width, not some corner of it.
        EXPECT_GT(ink.size.width, box.size.width * 0.8f);
        // The bound is looser than for the width because a line of text normally leaves room above
        // and below its glyphs.
        EXPECT_GT(ink.size.height, box.size.height * 0.4f);
    }
}

}  // namespace
