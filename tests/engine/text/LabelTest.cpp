// Labels through the real fonts of this machine: DejaVu Sans for Latin text, Noto Sans CJK for
// Japanese, and the char-map picture in artworks/fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/storage/FileAccess.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingRenderer.h"
#include "engine/text/FontLocator.h"
#include "engine/text/Label.h"

using namespace engine;
using engine::testing::Driver;

namespace {

using engine::testing::RecordingRenderer;

using engine::testing::LogCapture;

// Checks label measuring, wrapping, narrowing, alignment, glyph drawing and logging by comparing
// what a label reports with the quads it draws. The fixture empties the font cache, hands the
// director a recording renderer and runs an empty scene; its draw helper then puts one label on
// that scene, steps a frame and returns the recorded quads. Sizes are read straight from the
// label, since layout is done before anything is drawn, while positions, textures and colours come
// from the quads. Small helpers turn quads into a bounding box and sizes into line counts or
// reference widths, so few expectations depend on exact font metrics.
struct Bounds {
    // The ends start crossed over so that the first corner replaces both of them. With no quads
    // they stay crossed, minimum at 1e9 and maximum at -1e9.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    explicit Bounds(const std::vector<Quad>& quads) {
        for (const Quad& quad : quads) {
            for (const Vec2& corner : quad.corners) {
                minX = std::min(minX, corner.x);
                maxX = std::max(maxX, corner.x);
                minY = std::min(minY, corner.y);
                maxY = std::max(maxY, corner.y);
            }
        }
    }
};

// The font lookup runs once per process, on first use, and its path is shared by the tests. An
// empty path would mean no match, which the first test asserts against.
const std::string& dejaVu() {
    static const std::string path = matchFont("DejaVu Sans").path;
    return path;
}

// Works only while the label's height follows its text, that is with no box height set; a fixed
// height would be counted as lines too. Rounding absorbs float error: a height of 120 with lines
// of 40 gives 3.
int lineCount(const Label* label) {
    return static_cast<int>(std::lround(label->getContentSize().height / label->getLineHeight()));
}

// Measures the text unwrapped on a throwaway label, which gives the tests a reference width
// without writing font metrics into them. With line breaks in the text it is the width of the
// widest line.
float widthOf(const std::string& text, float size = 24) {
    return Label::createWithTTF(text, dejaVu(), size)->getContentSize().width;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this, a missing font already reported by an earlier test would not be logged
        // again, and the tests that count log lines would depend on their order.
        Label::purgeFontCache();
        auto recording = std::make_unique<RecordingRenderer>();
        // The raw pointer has to be taken before the move, because the director owns the recorder
        // afterwards.
        renderer_ = recording.get();
        driver_.director()->setRenderer(std::move(recording));
        scene_ = Scene::create();
        driver_.runScene(scene_);
    }

    // One frame with only this label on stage, its bottom-left corner at the origin.
    const std::vector<Quad>& draw(Label* label) {
        // A label already on the scene is left as it is, so drawing it twice shows only what the
        // test changed in between. A new label replaces the previous one, which then loses the
        // scene's hold on it. The anchor goes from its default centre to the corner, so quad
        // positions can be compared directly with the label's content size.
        if (label->getParent() != scene_) {
            scene_->removeAllChildren();
            label->setAnchorPoint({0, 0});
            label->setPosition(0, 0);
            scene_->addChild(label);
        }
        driver_.step();
        // This refers to the recorder's own list, which the next frame rewrites. A test that
        // compares two frames must copy the first.
        return renderer_->quads;
    }

    Driver driver_;
    // Borrowed from the director, so valid only while the driver's director keeps this renderer.
    RecordingRenderer* renderer_ = nullptr;
    Scene* scene_ = nullptr;
};

TEST_F(LabelTest, MeasuredSizeGrowsWithTextAndFontSize) {
    ASSERT_FALSE(dejaVu().empty());
    float previous = 0;
    // Each text must be strictly wider than the one before, and the first wider than zero, while
    // the height stays at exactly one line.
    for (const char* text : {"i", "Score", "Score 12345", "Score 12345 and more"}) {
        Label* label = Label::createWithTTF(text, dejaVu(), 24);
        EXPECT_GT(label->getContentSize().width, previous) << text;
        EXPECT_EQ(label->getContentSize().height, label->getLineHeight()) << text;
        previous = label->getContentSize().width;
    }
    Label* small = Label::createWithTTF("Score", dejaVu(), 24);
    Label* large = Label::createWithTTF("Score", dejaVu(), 48);
    // The face's own line spacing, a little more than the size, and scaling with it.
    EXPECT_GT(small->getLineHeight(), 24);
    EXPECT_LT(small->getLineHeight(), 36);
    // Doubling the font size should double the metrics, with a small tolerance because they need
    // not scale exactly.
    EXPECT_NEAR(large->getLineHeight(), 2 * small->getLineHeight(), 1.5);
    EXPECT_NEAR(large->getContentSize().width, 2 * small->getContentSize().width, 3);

    // Known right after setString, before anything draws.
    small->setString("Score\nScore 12345");
    // The width is that of the widest line, not the sum, and the height is two line heights.
    EXPECT_EQ(small->getContentSize(), (Size{widthOf("Score 12345"), 2 * small->getLineHeight()}));
    EXPECT_EQ(small->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

TEST_F(LabelTest, AMissingOrBrokenFontFallsBackToANarrowFaceAndLogsOnce) {
    const std::string broken = driver_.tempDir() + "/broken.ttf";
    std::ofstream(broken) << "not a font at all";
    // The reference is the named narrow face itself, so the loop below proves which face stands
    // in, not merely that some text appears. The next check makes sure that this face can be told
    // apart from DejaVu Sans by its width.
    const Size expected =
        Label::createWithSystemFont("Hello", "Noto Sans ExtraCondensed", 24)->getContentSize();
    EXPECT_LT(expected.width,
              Label::createWithSystemFont("Hello", "DejaVu Sans", 24)->getContentSize().width);
    // One path does not exist and the other exists but holds no font; both must end in the same
    // fallback.
    for (const std::string& font : {std::string("fonts/no_such_font.ttf"), broken}) {
        LogCapture logs;
        Label* label = Label::createWithTTF("Hello", font, 24);
        // Another size of the same font, and then a new text, must not log again: the report is
        // made once per font, not once per label or size.
        Label::createWithTTF("Again", font, 30);
        label->setString("Hello");
        EXPECT_EQ(logs.lines().size(), 1u) << font;
        // The log is searched for the bare file name, so "fonts/no_such_font.ttf" is looked for as
        // "no_such_font.ttf". A path without a slash would be used whole, since npos + 1 wraps to
        // 0.
        EXPECT_EQ(logs.count(font.substr(font.rfind('/') + 1)), 1) << font;
        EXPECT_EQ(label->getContentSize(), expected) << font;
        EXPECT_EQ(draw(label).size(), 5u) << font;
    }
    // A purge forgets the report; a label made before it keeps its face.
    Label* kept = Label::createWithTTF("Hi", "fonts/no_such_font.ttf", 24);
    Label::purgeFontCache();
    LogCapture logs;
    Label::createWithTTF("Hi", "fonts/no_such_font.ttf", 24);
    EXPECT_EQ(logs.lines().size(), 1u);
    // Setting a new text forces a fresh layout after the purge, which shows that the label still
    // has a usable face.
    kept->setString("Hello");
    EXPECT_EQ(kept->getContentSize(), expected);
}

// The game's faces are missing here: a label in the fallback face keeps the width its layout
// gives it by narrowing its glyphs; with its own font nothing changes.
TEST_F(LabelTest, TheFallbackFaceNarrowsALineToTheWidthItKeeps) {
    const std::string text = "Connecting to Central Command Interface";
    RefPtr<Label> own = Label::createWithTTF(text, dejaVu(), 24);
    const float ownWidth = own->getContentSize().width;
    own->setWidthToKeep(100);
    EXPECT_FALSE(own->drawsInFallbackFace());
    EXPECT_EQ(own->getNarrowing(), 1);
    EXPECT_EQ(own->getContentSize().width, ownWidth);

    Label* fallback = Label::createWithTTF(text, "fonts/no_such_font.ttf", 24);
    ASSERT_TRUE(fallback->drawsInFallbackFace());
    const float natural = fallback->getContentSize().width;
    // Narrowing happens only when the text is wider than the width to keep, so the checks below
    // would mean nothing for a shorter one.
    ASSERT_GT(natural, 150);
    fallback->setWidthToKeep(150);
    // The factor is the kept width over the natural one: a natural width of 300 would give 0.5.
    // The width itself may fall slightly short of 150 but must not pass it.
    EXPECT_NEAR(fallback->getNarrowing(), 150 / natural, 0.01);
    EXPECT_LE(fallback->getContentSize().width, 150);
    const Bounds ink(draw(fallback));
    EXPECT_GE(ink.minX, -1);
    EXPECT_LE(ink.maxX, 150);
    EXPECT_EQ(fallback->getLineHeight(),
              Label::createWithTTF("A", "fonts/no_such_font.ttf", 24)->getLineHeight())
        << "only the width narrows";

    // A shorter text keeps the letters' width until the label is told its width again.
    const float narrowing = fallback->getNarrowing();
    fallback->setString("Connecting");
    EXPECT_EQ(fallback->getNarrowing(), narrowing);
    fallback->setWidthToKeep(150);
    EXPECT_EQ(fallback->getNarrowing(), 1);
    // Zero lifts the limit, so the long text returns to its natural width instead of being
    // narrowed again.
    fallback->setWidthToKeep(0);
    fallback->setString(text);
    EXPECT_EQ(fallback->getContentSize().width, natural);
}

// Narrowing instead of wrapping needs all of these together: the fallback face, a box with room
// for one line only, a text without line breaks and a text too wide for the box. Each further case
// takes one of them away.
TEST_F(LabelTest, ABoxOfOneLineKeepsItsWidthInTheFallbackFace) {
    const std::string text = "A cat-alike monster that does not have much power";
    struct Case {
        const char* what;
        std::string font;
        Size box;
        // Some cases point into the string above, which therefore has to outlive the table.
        const char* text;
        bool oneLine;
        bool narrowed;
    };
    const std::string missing = "fonts/no_such_font.ttf";
    const Case cases[] = {
        {"one line's box", missing, {200, 30}, text.c_str(), true, true},
        {"the game's own font wraps", dejaVu(), {200, 30}, text.c_str(), false, false},
        {"a box of free height wraps", missing, {200, 0}, text.c_str(), false, false},
        {"a text that fits", missing, {200, 30}, "A cat", true, false},
        {"lines of its own", missing, {200, 30}, "A cat\nA dog", false, false},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF(c.text, c.font, 24, c.box);
        EXPECT_EQ(label->getLineCount() == 1, c.oneLine) << c.what;
        EXPECT_EQ(label->getNarrowing() < 1, c.narrowed) << c.what;
        EXPECT_LE(label->getTextBounds().getMaxX(), c.box.width + 1) << c.what;
    }
}

TEST_F(LabelTest, LineBreaksAndWrappingInABox) {
    Label* label = Label::createWithTTF("one two three", dejaVu(), 24);
    EXPECT_EQ(lineCount(label), 1);
    // The half unit keeps a run that fits exactly from being wrapped by float rounding. "one two"
    // stays on the first line and "three" moves to the second.
    const float box = widthOf("one two") + 0.5f;
    label->setDimensions(box, 0);
    EXPECT_EQ(lineCount(label), 2);
    EXPECT_EQ(label->getContentSize().width, box);

    struct Case {
        const char* text;
        std::string fits;  // the widest run that must fit on a line
        int lines;
    };
    // The line counts follow from the run that fits: eight m's at three a line make 3 + 3 + 2, so
    // 3 lines, and ten kana at three a line make 3 + 3 + 3 + 1, so 4. The first text would fit on
    // one line, yet its own breaks still count.
    const Case cases[] = {
        {"one\ntwo\nthree", "one two three", 3},
        {"mmmmmmmm", "mmm", 3},                 // a word longer than the box breaks by letters
        {"あいうえおかきくけこ", "あいう", 4},  // Japanese breaks anywhere
        {"Lv 99 ゴールドを獲得しました", "Lv 99 ゴール", 3},
    };
    for (const Case& c : cases) {
        label->setString(c.text);
        label->setWidth(widthOf(c.fits) + 0.5f);
        EXPECT_EQ(lineCount(label), c.lines) << c.text;
        Bounds bounds(draw(label));
        EXPECT_LE(bounds.maxX, label->getContentSize().width + 0.5f) << c.text;
    }

    label->setString("one\ntwo\nthree");
    // Zero in both directions removes the box, so the size follows the text again: the widest
    // line, and later 3 lines of 40 for a height of 120.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize().width, widthOf("three"));
    label->setLineHeight(40);
    EXPECT_EQ(label->getContentSize().height, 120);
    {
        LogCapture logs;
        // A negative line height is logged and ignored, leaving the 40 set before.
        label->setLineHeight(-1);
        EXPECT_EQ(logs.lines().size(), 1u);
    }
    EXPECT_EQ(label->getLineHeight(), 40);
    label->setDimensions(200, 300);
    EXPECT_EQ(label->getContentSize(), (Size{200, 300}));
}

// An unboxed label gives the natural quad positions, and each boxed label must be shifted from
// them by its share of the spare room. With a text 40 wide in the 300 box, centring would move it
// by 0.5 * 260 = 130.
TEST_F(LabelTest, AlignmentMovesTheGlyphQuadsInsideTheBox) {
    Label* measured = Label::createWithTTF("Hg", dejaVu(), 24);
    const Size text = measured->getContentSize();
    Bounds natural(draw(measured));
    EXPECT_GE(natural.minX, -0.5f);
    EXPECT_LE(natural.maxX, text.width + 0.5f);
    EXPECT_GE(natural.minY, -0.5f);  // the descender of g stays in the line
    EXPECT_LE(natural.maxY, text.height + 0.5f);

    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float shiftX;  // against the measured label's quads, in shares of the spare room
        float shiftY;
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::BOTTOM, 0, 0},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, 1, 1},
    };
    const Size box{300, 200};
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("Hg", dejaVu(), 24, box, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), box);
        Bounds bounds(draw(label));
        EXPECT_NEAR(bounds.minX - natural.minX, c.shiftX * (box.width - text.width), 0.01);
        EXPECT_NEAR(bounds.minY - natural.minY, c.shiftY * (box.height - text.height), 0.01);
    }
}

TEST_F(LabelTest, JapaneseTextIsDrawnFromTheCjkFace) {
    Label* latin = Label::createWithTTF("Lv", dejaVu(), 24);
    const Texture2D* latinAtlas = draw(latin).front().texture;

    Label* label = Label::createWithTTF("Lv 日本語のテキスト", dejaVu(), 24);
    EXPECT_GT(label->getContentSize().width, latin->getContentSize().width + 8 * 20);
    const std::vector<Quad>& quads = draw(label);
    ASSERT_EQ(quads.size(), 10u);             // the space has no ink
    EXPECT_EQ(quads[0].texture, latinAtlas);  // one atlas per face and size, shared by labels
    // Quads 0 and 1 are the Latin "L" and "v", so the Japanese glyphs start at 2.
    for (std::size_t i = 2; i < quads.size(); ++i) {
        const Quad& quad = quads[i];
        ASSERT_NE(quad.texture, nullptr);
        EXPECT_NE(quad.texture, latinAtlas);
        EXPECT_GT(quad.corners[3].x - quad.corners[0].x, 5);
        // The atlas holds ink where the quad samples it.
        const Image* image = quad.texture->getImage();
        ASSERT_NE(image, nullptr);
        int inked = 0;
        // Corners run bottom-left, bottom-right, top-left, top-right, and v grows downwards
        // through the image. The sampled rectangle therefore goes from uv[2] to uv[1].
        const int x0 = static_cast<int>(quad.uv[2].x * image->width),
                  y0 = static_cast<int>(quad.uv[2].y * image->height);
        const int x1 = static_cast<int>(quad.uv[1].x * image->width),
                  y1 = static_cast<int>(quad.uv[1].y * image->height);
        // Pixels are four bytes each with alpha last, and one counts as ink above half opacity. A
        // quad pointing at an empty part of the atlas would find none.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                inked += image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4 + 3] > 128;
        }
        EXPECT_GT(inked, 10) << "glyph " << i;
    }
}

TEST_F(LabelTest, CharMapCellsSizeAndLetterPositions) {
    // A character's cell is its code minus that of the start character: '0' is 48 and ',' is 44,
    // so cell 4, which begins 4 * 16 = 64 pixels into the picture.
    Label* label = Label::createWithCharMap("fonts/number_test.png", 16, 19, ',');
    label->setString("0123");
    EXPECT_EQ(label->getContentSize(), (Size{64, 19}));
    EXPECT_EQ(label->getLineHeight(), 19);
    const std::vector<Quad>& quads = draw(label);
    ASSERT_EQ(quads.size(), 4u);
    // '0' is the fifth cell of ",-./0123456789".
    EXPECT_FLOAT_EQ(quads[0].uv[0].x, 64.0f / 224);
    EXPECT_FLOAT_EQ(quads[0].uv[3].x, 80.0f / 224);
    EXPECT_FLOAT_EQ(quads[0].uv[0].y, 1);
    EXPECT_FLOAT_EQ(quads[0].uv[3].y, 0);
    for (int i = 0; i < 4; ++i) {
        Sprite* letter = label->getLetter(i);
        ASSERT_NE(letter, nullptr);
        // Letters are positioned by the centre of their cell, so the second one sits at 8 + 16 =
        // 24.
        EXPECT_EQ(letter->getPosition(), (Vec2{8.0f + 16.0f * i, 9.5f}));
        EXPECT_EQ(letter->getContentSize(), (Size{16, 19}));
    }

    label->setString("1,2\n-/");
    // The widest line has three cells, 3 * 16 = 48, and two lines of 19 make 38. Letter indices
    // count the line break as well, which puts '-' at index 4.
    EXPECT_EQ(label->getContentSize(), (Size{48, 38}));
    EXPECT_EQ(label->getLetter(4)->getPosition(), (Vec2{8, 9.5f}));  // '-' starts the second line

    LogCapture logs;
    label->setString("12 ab3");
    // Only 1, 2 and 3 have cells, giving 3 * 16 = 48, while the string length still counts all six
    // characters.
    EXPECT_EQ(label->getContentSize(), (Size{48, 19}));  // the space and the letters are skipped
    EXPECT_EQ(label->getStringLength(), 6);
    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(logs.lines().size(), 1u);  // once per text, not per layout
    label->setString("x");
    EXPECT_EQ(logs.lines().size(), 2u);
}

// 65535 x 65535 cells of 1 x 1 would overflow an int count; no picture that large can be drawn.
TEST_F(LabelTest, ACharMapPictureOfAbsurdSizeIsLoggedAndDrawsNothing) {
    const std::string path = FileAccess::fullPathForFilename("fonts/number_test.png");
    // The picture is placed in the cache under the file's full path before the label asks for it,
    // so the label gets these dimensions rather than the real file. It claims a size but holds no
    // pixels.
    driver_.director()->getTextureCache()->addImage(Image{65535, 65535, {}}, path);
    LogCapture logs;
    Label* label = Label::createWithCharMap("fonts/number_test.png", 1, 1, 0);
    label->setString("AB");
    EXPECT_TRUE(draw(label).empty());
    // One line has to cover creation, the new text and the drawn frame together. The assertion
    // also guards the index used next.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("65535 x 65535"), std::string::npos) << logs.lines()[0];
}

TEST_F(LabelTest, LettersWalkToTheLengthAndDrawInsteadOfTheirGlyphs) {
    Label* label = Label::createWithTTF("a b\nc", dejaVu(), 24);
    // A copy, not a reference, because the later draws overwrite the recorder's list.
    const std::vector<Quad> before = draw(label);
    ASSERT_EQ(before.size(), 3u);

    int length = 0;
    // Letters are fetched until the first null, which must come exactly at the string length. The
    // walk also leaves every glyph with its own sprite before the next draw.
    while (label->getLetter(length))
        ++length;
    EXPECT_EQ(length, label->getStringLength());
    EXPECT_EQ(length, 5);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_EQ(label->getLetter(1)->getContentSize(), Size::ZERO);  // the space
    EXPECT_EQ(label->getLetter(3)->getContentSize(), Size::ZERO);  // the line break
    EXPECT_EQ(label->getLetter(0), label->getLetter(0));

    const std::vector<Quad> after = draw(label);
    ASSERT_EQ(after.size(), before.size());  // each glyph once, now as its sprite
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].texture, before[i].texture);
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_NEAR(after[i].corners[corner].x, before[i].corners[corner].x, 1e-3);
            EXPECT_NEAR(after[i].corners[corner].y, before[i].corners[corner].y, 1e-3);
            EXPECT_NEAR(after[i].uv[corner].x, before[i].uv[corner].x, 1e-6);
        }
    }

    label->getLetter(0)->setColor(Color3B::RED);
    // Hiding "b" leaves two quads, "a" tinted red and "c" untouched.
    label->getLetter(2)->setVisible(false);
    const std::vector<Quad>& tweaked = draw(label);
    ASSERT_EQ(tweaked.size(), 2u);
    EXPECT_EQ(tweaked[0].color, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(tweaked[1].color, Color4B::WHITE);

    // A shorter text keeps the first letters with their tweaks and drops the rest.
    label->setString("xy");
    EXPECT_EQ(label->getChildrenCount(), 2u);
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B::RED);
    EXPECT_EQ(label->getLetter(2), nullptr);
}

TEST_F(LabelTest, SystemFontLabelsHaveNoLetters) {
    // Both labels are held by reference because the first draw in the loop runs a frame while the
    // second label still has no parent.
    RefPtr<Label> named = Label::createWithSystemFont("Hello", "Arial", 24);
    RefPtr<Label> empty = Label::create();
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    empty->setString("Hello");
    for (Label* label : {named.get(), empty.get()}) {
        EXPECT_GT(label->getContentSize().width, 0);
        EXPECT_EQ(label->getLetter(0), nullptr);
        EXPECT_EQ(draw(label).size(), 5u);
    }
}

TEST_F(LabelTest, InvalidUtf8IsLoggedAndShowsNothing) {
    // Four ways of being invalid: a byte that UTF-8 never uses, a sequence cut short, an overlong
    // form and an encoded surrogate. In the second, the valid letters in front are dropped too.
    for (const char* bad : {"\xff", "abc\xc3", "\xc0\xaf", "\xed\xa0\x80"}) {
        Label* label = Label::createWithTTF("fine", dejaVu(), 24);
        LogCapture logs;
        // The label showed valid text before, so the checks also prove that the old text is
        // cleared rather than kept.
        label->setString(bad);
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(label->getString(), "");
        EXPECT_EQ(label->getStringLength(), 0);
        EXPECT_EQ(label->getContentSize().width, 0);
        EXPECT_TRUE(draw(label).empty());
    }
}

TEST_F(LabelTest, ColourAndOpacityReachTheQuads) {
    struct Case {
        Color3B color;
        uint8_t opacity;
        Color4B text;
        Color4B expected;
    };
    // Text colour and node colour multiply channel by channel over 255, and opacity multiplies the
    // text's alpha. In the third case green is 128 * 255 / 255 = 128, red and blue are 0, and
    // alpha is 255 * 128 / 255 = 128.
    const Case cases[] = {
        {Color3B::WHITE, 255, Color4B::WHITE, Color4B::WHITE},
        {Color3B::RED, 128, Color4B::WHITE, {255, 0, 0, 128}},
        {{255, 128, 0}, 255, {0, 255, 255, 128}, {0, 128, 0, 128}},
        {{200, 200, 200}, 51, {255, 0, 0, 255}, {200, 0, 0, 51}},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("ab", dejaVu(), 24);
        label->setTextColor(c.text);
        label->setColor(c.color);
        label->setOpacity(c.opacity);
        // Fetching only the second letter makes one quad come from a sprite and the other from the
        // label itself, so both paths are compared with the same expected colour.
        label->getLetter(1);  // a letter sprite takes the same colour
        const std::vector<Quad>& quads = draw(label);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].color, c.expected);
        EXPECT_EQ(quads[1].color, c.expected);
    }
    // A char map is a picture: the text colour does not apply, the node colour does.
    Label* digits = Label::createWithCharMap("fonts/number_test.png", 16, 19, ',');
    digits->setString("7");
    digits->setTextColor({0, 0, 0, 255});
    digits->setColor(Color3B::YELLOW);
    EXPECT_EQ(draw(digits).front().color, (Color4B{255, 255, 0, 255}));
}

}  // namespace
