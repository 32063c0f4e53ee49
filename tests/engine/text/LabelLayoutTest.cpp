// Line breaking and alignment on made-up advances, so the rules are checked apart from any font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/text/LabelLayout.h"

using namespace engine;

namespace {

// Every letter is 10 wide, a space 5; lines are 20 high with the glyphs filling them.
LabelLayout lay(const std::string& utf8, Size box = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                TextVAlignment v = TextVAlignment::TOP) {
    std::u32string text;
    EXPECT_TRUE(utf8ToUtf32(utf8, text));
    std::vector<float> advances;
    for (char32_t c : text)
        advances.push_back(c == U'\n' ? 0.0f : c == U' ' ? 5.0f : 10.0f);
    LabelLayoutParams params;
    params.lineHeight = 20;
    params.ascender = 16;
    params.descender = -4;
    params.box = box;
    params.hAlignment = h;
    params.vAlignment = v;
    return layoutText(text, advances, params);
}

// The letters of each line, as the text between breaks (trailing spaces included).
std::vector<std::string> linesOf(const std::string& utf8, float width) {
    std::u32string text;
    utf8ToUtf32(utf8, text);
    LabelLayout layout = lay(utf8, {width, 0});
    std::vector<std::u32string> lines(static_cast<std::size_t>(layout.lineCount));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\n') lines[static_cast<std::size_t>(layout.lines[i])] += text[i];
    }
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string piece;
        utf32ToUtf8(line, piece);
        out.push_back(piece);
    }
    return out;
}

TEST(LabelLayout, BreaksAtLineBreaksSpacesCjkAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\ncd", 0, {"ab", "cd"}},
        {"ab\n", 0, {"ab", ""}},
        {"ab cd ef", 0, {"ab cd ef"}},
        {"ab cd ef", 50, {"ab cd ", "ef"}},
        {"ab cd ef", 45, {"ab cd ", "ef"}},  // the space after "cd" may hang past the edge
        {"ab cd ef", 44, {"ab ", "cd ", "ef"}},
        {"abcdefg", 30, {"abc", "def", "g"}},
        {"a abcdefg", 30, {"a ", "abc", "def", "g"}},
        {"x", 5, {"x"}},  // a letter wider than the box still gets a line
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
        {"あいうえお", 30, {"あいう", "えお"}},
        {"ab日本", 30, {"ab日", "本"}},
        {"日本ab", 30, {"日本", "ab"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linesOf(c.text, c.width), c.lines) << c.text << " in " << c.width;
    }
    EXPECT_EQ(lay("").lineCount, 0);
}

TEST(LabelLayout, SizeIsTheWidestLineOrTheBox) {
    struct Case {
        const char* text;
        Size box;
        Size size;
    };
    const Case cases[] = {
        {"abc\na", {}, {30, 40}},
        {"ab  ", {}, {20, 20}},  // trailing spaces do not count
        {"abc abc", {40, 0}, {40, 40}},
        {"abc", {100, 100}, {100, 100}},
        {"abc\nabc\nabc", {0, 30}, {30, 30}},
        {"", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lay(c.text, c.box).size, c.size) << c.text;
    }
}

TEST(LabelLayout, AlignmentShiftsEachLineInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float firstX;    // pen of "ab"'s first letter
        float secondX;   // pen of "a" on the second line
        float baseline;  // of the first line
    };
    // Two lines of 40 in a 100 x 100 box; the glyphs fill the line, so baselines sit 16 below tops.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0, 84},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 45, 54},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 90, 24},
    };
    for (const Case& c : cases) {
        LabelLayout layout = lay("ab\na", {100, 100}, c.h, c.v);
        EXPECT_FLOAT_EQ(layout.pens[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.pens[3].x, c.secondX);
        EXPECT_FLOAT_EQ(layout.pens[0].y, c.baseline);
        EXPECT_FLOAT_EQ(layout.pens[3].y, c.baseline - 20);
    }
}

TEST(LabelLayout, GlyphsAreCentredInATallerLine) {
    std::u32string text = U"a";
    LabelLayoutParams params;
    params.lineHeight = 30;
    params.ascender = 16;
    params.descender = -4;
    LabelLayout layout = layoutText(text, {10}, params);
    EXPECT_FLOAT_EQ(layout.pens[0].y, 4 + 5);  // 5 spare above and below the 20 of the glyphs
    EXPECT_FLOAT_EQ(layout.lineMiddle(0), 15);
}

}  // namespace
