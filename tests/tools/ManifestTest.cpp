/*
 * Feeds manifest text to parseManifest() and checks the entries and errors it returns, without
 * touching a file or drawing a picture. Good lines become entries in order; a bad line becomes one
 * error with its line number and leaves its neighbours alone. Most tests walk a table of cases,
 * and those for bad lines put each case between good lines to show that parsing goes on
 * afterwards. Messages are matched by a fragment, so their wording may change around it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/placeholders/Manifest.h"

using namespace placeholders;

namespace {

TEST(Manifest, ReadsGoodLines) {
    struct Case {
        const char* line;
        std::string path;
        FileType type;
        int width, height;
        Color color;
        std::string label;
    };
    // Besides the plain form, the cases fix what is tolerated: no blanks around the bars, a
    // capital X and an upper-case extension, a label that itself holds a bar, and an empty label.
    // "charmaps" merely begins like the charmap keyword and must stay an ordinary label.
    const Case cases[] = {
        {"UI/btn_add.png | 64 x 64 | #3A8F3A | +",
         "UI/btn_add.png",
         FileType::Png,
         64,
         64,
         {0x3A, 0x8F, 0x3A, 255},
         "+"},
        {"UI/mother base outline/base01_idle.png|300x120|#10203040|base 01",
         "UI/mother base outline/base01_idle.png",
         FileType::Png,
         300,
         120,
         {0x10, 0x20, 0x30, 0x40},
         "base 01"},
        {"  bg/Title.JPEG |  640 X 960 | #ffeedd |  a | b  ",
         "bg/Title.JPEG",
         FileType::Jpeg,
         640,
         960,
         {0xFF, 0xEE, 0xDD, 255},
         "a | b"},
        {"images/dot.jpg | 1 x 1 | #000000 |", "images/dot.jpg", FileType::Jpeg, 1, 1, {0, 0, 0, 255}, ""},
        {"a.png | 8 x 8 | #FFFFFF | charmaps",
         "a.png",
         FileType::Png,
         8,
         8,
         {255, 255, 255, 255},
         "charmaps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Manifest manifest = parseManifest(c.line);
        // Stops this test before entries[0] is read from a list that may be empty.
        ASSERT_TRUE(manifest.errors.empty()) << manifest.errors[0].message;
        ASSERT_EQ(manifest.entries.size(), 1u);
        const Entry& entry = manifest.entries[0];
        EXPECT_EQ(entry.line, 1);
        EXPECT_EQ(entry.path, c.path);
        EXPECT_EQ(entry.type, c.type);
        EXPECT_EQ(entry.width, c.width);
        EXPECT_EQ(entry.height, c.height);
        EXPECT_EQ(entry.color.r, c.color.r);
        EXPECT_EQ(entry.color.g, c.color.g);
        EXPECT_EQ(entry.color.b, c.color.b);
        EXPECT_EQ(entry.color.a, c.color.a);
        EXPECT_EQ(entry.label, c.label);
        EXPECT_FALSE(entry.charmap);
    }
}

TEST(Manifest, ReadsCharmapsWithSpacesAsGlyphs) {
    // One blank ends "16x19" and the second is already the first glyph, so the characters are " -0
    // 12", six of them. The picture has 64 / 16 = 4 by 38 / 19 = 2 cells, which shows that cells
    // may be left over.
    Manifest manifest = parseManifest("fonts/n.png | 64 x 38 | #FFFFFF | charmap 16x19  -0 12");
    ASSERT_TRUE(manifest.errors.empty()) << manifest.errors[0].message;
    const Entry& entry = manifest.entries.at(0);
    // Must be an assertion, since the lines below dereference the charmap.
    ASSERT_TRUE(entry.charmap);
    EXPECT_EQ(entry.charmap->cellWidth, 16);
    EXPECT_EQ(entry.charmap->cellHeight, 19);
    EXPECT_EQ(entry.charmap->chars, " -0 12");
}

TEST(Manifest, SkipsCommentsAndBlanksAndCountsLines) {
    // The header would be a valid picture without its '#', so reading it by mistake would add an
    // entry. Some lines end in "\r\n" and the last has no line end at all; the label "one" must
    // come out without the "\r".
    Manifest manifest = parseManifest(
        "# header | 1 x 1 | #000000 | x\r\n"
        "\n"
        "   \t\n"
        "a.png | 2 x 3 | #010203 | one\r\n"
        "  # indented comment\n"
        "b.jpg | 4 x 5 | #040506 | two");
    ASSERT_TRUE(manifest.errors.empty());
    ASSERT_EQ(manifest.entries.size(), 2u);
    EXPECT_EQ(manifest.entries[0].line, 4);
    EXPECT_EQ(manifest.entries[0].label, "one");
    EXPECT_EQ(manifest.entries[1].line, 6);
    EXPECT_EQ(manifest.entries[1].path, "b.jpg");
}

TEST(Manifest, ReportsEachMalformedLineWithItsNumberAndKeepsTheRest) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each line breaks one rule, and the text beside it is a fragment its message must contain.
    // The last two concern the grid: 30 is not a multiple of the cell width 16, and a picture of
    // 32 x 19 has 2 cells of 16 x 19, too few for "012".
    const Case cases[] = {
        {"a.png | 4 x 4 | #FFFFFF", "expected"},
        {"just some words", "expected"},
        {" | 4 x 4 | #FFFFFF | x", "empty path"},
        {"/abs/a.png | 4 x 4 | #FFFFFF | x", "relative"},
        {"a\\b.png | 4 x 4 | #FFFFFF | x", "relative"},
        {"../a.png | 4 x 4 | #FFFFFF | x", "component"},
        {"a//b.png | 4 x 4 | #FFFFFF | x", "component"},
        {"a/ | 4 x 4 | #FFFFFF | x", "component"},
        {"a.gif | 4 x 4 | #FFFFFF | x", ".png"},
        {"a.png | 4 x | #FFFFFF | x", "size"},
        {"a.png | 0 x 4 | #FFFFFF | x", "size"},
        {"a.png | -4 x 4 | #FFFFFF | x", "size"},
        {"a.png | 9000 x 4 | #FFFFFF | x", "size"},
        {"a.png | 4 x 4.5 | #FFFFFF | x", "size"},
        {"a.png | 4 x 4 | FFFFFF | x", "colour"},
        {"a.png | 4 x 4 | #FFFFF | x", "colour"},
        {"a.png | 4 x 4 | #GGFFFF | x", "colour"},
        {"a.jpg | 4 x 4 | #FFFFFF80 | x", "transparent"},
        {"a.png | 4 x 4 | #FFFFFF | caf\xc3\xa9", "ASCII"},
        {"a.png | 4 x 4 | #FFFFFF | tab\there", "ASCII"},
        {"a.png | 32 x 19 | #FFFFFF | charmap", "charmap"},
        {"a.png | 32 x 19 | #FFFFFF | charmap 16 01", "charmap"},
        {"a.png | 32 x 19 | #FFFFFF | charmap 16x19", "charmap"},
        {"a.png | 32 x 19 | #FFFFFF | charmap 16x19   ", "charmap label"},
        {"a.png | 30 x 19 | #FFFFFF | charmap 16x19 01", "whole number"},
        {"a.png | 32 x 19 | #FFFFFF | charmap 16x19 012", "3 characters but only 2 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Manifest manifest = parseManifest(std::string("good.png | 1 x 1 | #000000 | ok\n# note\n") + c.line +
                                          "\nlast.png | 1 x 1 | #000000 | ok\n");
        // Exactly one error: a bad line must not cause a second complaint about itself or its
        // neighbours.
        ASSERT_EQ(manifest.errors.size(), 1u);
        EXPECT_EQ(manifest.errors[0].line, 3);
        EXPECT_NE(manifest.errors[0].message.find(c.message), std::string::npos)
            << manifest.errors[0].message;
        ASSERT_EQ(manifest.entries.size(), 2u);
        EXPECT_EQ(manifest.entries[1].line, 4);
    }
}

TEST(Manifest, TheFirstStyleRuleAPathMatchesGivesItsKind) {
    Manifest manifest = parseManifest(
        "style Boss/*_shadow.png | shadow\n"
        "style Boss/* | monster\n"
        "style UI/btn_??.png | plate\n"
        "Boss/monster01_shadow.png | 260 x 60 | #00000066 |\n"
        "Boss/sub dir/monster01_idle01.png | 260 x 240 | #7A4FA0 | monster 1\n"
        "UI/btn_ok.png | 64 x 64 | #3A8F3A | OK\n"
        "UI/btn_add.png | 64 x 64 | #3A8F3A | +\n"
        "style x.png | 4 x 4 | #000000 | a picture whose path starts with the word\n"
        "style style* | fill\n");
    ASSERT_TRUE(manifest.errors.empty()) << manifest.errors[0].line << ": " << manifest.errors[0].message;
    ASSERT_EQ(manifest.entries.size(), 5u);
    EXPECT_EQ(manifest.entries[0].kind, Kind::Shadow);
    EXPECT_EQ(manifest.entries[1].kind, Kind::Monster) << "'*' runs over '/'";
    EXPECT_EQ(manifest.entries[2].kind, Kind::Plate);
    EXPECT_EQ(manifest.entries[3].kind, Kind::Flat) << "no rule matches: the old look";
    EXPECT_EQ(manifest.entries[4].path, "style x.png");
    EXPECT_EQ(manifest.entries[4].kind, Kind::Fill) << "a rule below the pictures still applies";
}

TEST(Manifest, ReportsBadStyleRulesWithTheirLineAndKeepsTheRest) {
    struct Case {
        const char* lines;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"style a.png | sparkle\n", 2, "unknown kind 'sparkle'; the kinds are flat, fill"},
        {"style  | plate\n", 2, "style rule must read"},
        {"style *.jpg | plate\n", 2, "decides no picture"},
        {"style *.png | fill\nstyle good.png | plate\n", 3, "decides no picture"},
        {"style *.png | fill\nstyle a.jpg | glow\na.jpg | 4 x 4 | #FFFFFF | x\n", 4,
         "a JPEG cannot be transparent, and its style (line 3) 'glow' leaves pixels clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Manifest manifest = parseManifest(std::string("good.png | 1 x 1 | #000000 | ok\n") + c.lines +
                                          "last.png | 1 x 1 | #000000 | ok\n");
        ASSERT_EQ(manifest.errors.size(), 1u) << manifest.errors[0].message;
        EXPECT_EQ(manifest.errors[0].line, c.line);
        EXPECT_NE(manifest.errors[0].message.find(c.message), std::string::npos)
            << manifest.errors[0].message;
        // Only good.png and last.png remain; the JPEG that its style would leave partly clear is
        // dropped.
        EXPECT_EQ(manifest.entries.size(), 2u);
    }
}

TEST(Manifest, ReportsAPathListedTwice) {
    Manifest manifest = parseManifest("UI/a b.png | 1 x 1 | #000000 |\nUI/a b.png | 2 x 2 | #000000 |\n");
    ASSERT_EQ(manifest.errors.size(), 1u);
    EXPECT_EQ(manifest.errors[0].line, 2);
    EXPECT_NE(manifest.errors[0].message.find("line 1"), std::string::npos);
    EXPECT_EQ(manifest.entries.size(), 1u);
}

}  // namespace
