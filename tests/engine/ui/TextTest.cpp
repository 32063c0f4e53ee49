/*
 * Checks that Text keeps its own settings and the Label it draws with in step. Strings, fonts,
 * areas and colours are set on the widget and then read back from both sides, also after a font
 * change has replaced the label. Glyph sizes depend on the font, so sizes are compared with one
 * another and not with fixed numbers. ShoutingText overrides setString() to show that creation,
 * cloning and the object factory all go through the derived class. Tests with touches use the
 * scene, driver_ and behindBegan_ of the base fixture.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/FontLocator.h"
#include "engine/text/Label.h"
#include "engine/ui/ObjectFactory.h"

namespace engine::ui {
namespace {

using engine::testing::LogCapture;

const std::string& dejaVuFile() {
    // The font is looked up on the first call and the path is kept for later ones. Tests that need
    // a font file use this path, since a family name would give a system font.
    static const std::string path = matchFont("DejaVu Sans").path;
    return path;
}

// A text that shows its strings in capitals, reached through the widget's own factory.
class ShoutingText : public Text {
public:
    static ShoutingText* create(const std::string& text, const std::string& fontName, float fontSize) {
        // Runs Text's init on an object of the derived class, so a virtual call made during init
        // reaches the override below.
        return createWithInit<ShoutingText>(&Text::initWithText, text, fontName, fontSize);
    }
    void setString(const std::string& text) override {
        std::string loud = text;
        // toupper() is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        for (char& c : loud)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The qualified call is needed: a plain setString() here would call this override again
        // without end.
        Text::setString(loud);
    }

protected:
    // clone() gets its new object from here, which is what makes the copy of a ShoutingText a
    // ShoutingText too.
    Text* createCloneInstance() const override { return createAutoreleased<ShoutingText>(); }
};

using TextTest = UiTest;

TEST_F(TextTest, StartsEmptyInTheDefaultSystemFontAndTakesNoTouch) {
    Text* text = Text::create();
    EXPECT_EQ(text->getString(), "");
    EXPECT_EQ(text->getFontName(), Text::kDefaultFontName);
    EXPECT_FLOAT_EQ(text->getFontSize(), Text::kDefaultFontSize);
    EXPECT_EQ(text->getFontType(), Text::FontType::SYSTEM);
    EXPECT_EQ(text->getTextAreaSize(), Size::ZERO);
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(text->getTextVerticalAlignment(), TextVAlignment::TOP);
    EXPECT_EQ(text->getTextColor(), Color4B::WHITE);
    EXPECT_EQ(text->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_FALSE(text->isTouchEnabled());
    // The label exists even for an empty text and is kept out of the children, as the next check
    // shows.
    ASSERT_NE(text->getLabel(), nullptr);
    EXPECT_EQ(text->getChildrenCount(), 0u);
}

TEST_F(TextTest, ItsSizeFollowsTheTextWithTheLabelCentred) {
    Text* text = Text::create("Hello", dejaVuFile(), 24);
    const Size hello = text->getContentSize();
    EXPECT_GT(hello.width, 0);
    EXPECT_GT(hello.height, 0);
    EXPECT_EQ(hello, text->getLabel()->getContentSize());
    // The label sits in the middle of the widget's box, so its position has to move whenever the
    // text changes the size.
    EXPECT_EQ(text->getLabel()->getPosition(), Vec2(hello.width / 2, hello.height / 2));

    text->setString("Hello, world");
    EXPECT_EQ(text->getString(), "Hello, world");
    EXPECT_GT(text->getContentSize().width, hello.width);
    EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize());
}

TEST_F(TextTest, TheFontNameChoosesBetweenTtfAndSystemFonts) {
    struct Case {
        const char* what;
        std::string fontName;
        Text::FontType type;
        bool missingFileLogged;
    };
    // The ending of the name decides, in upper or lower case: .ttf or .otf means a font file, and
    // anything else, even an empty name, is a system family. A missing file keeps the TTF type and
    // is logged, while an unknown family is not.
    const Case cases[] = {
        {"an existing font file", dejaVuFile(), Text::FontType::TTF, false},
        {"a missing font file", "fonts/No Such Face.TTF", Text::FontType::TTF, true},
        {"a missing OpenType file", "fonts/no_such_face.otf", Text::FontType::TTF, true},
        {"a family", "DejaVu Sans", Text::FontType::SYSTEM, false},
        {"an unknown family", "No Such Family", Text::FontType::SYSTEM, false},
        {"no name", "", Text::FontType::SYSTEM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        Text* text = Text::create("ab", c.fontName, 20);
        EXPECT_EQ(text->getFontName(), c.fontName);
        EXPECT_EQ(text->getFontType(), c.type);
        EXPECT_EQ(logs.count("font not found"), c.missingFileLogged ? 1 : 0);
        // Only TTF labels hand out letters; every font draws something.
        EXPECT_EQ(text->getLabel()->getLetter(0) != nullptr, c.type == Text::FontType::TTF);
        EXPECT_GT(text->getContentSize().width, 0);

        // The same object can change from a font file to a family, and its string has to survive
        // that.
        text->setFontName("DejaVu Sans");
        EXPECT_EQ(text->getFontType(), Text::FontType::SYSTEM);
        EXPECT_EQ(text->getString(), "ab");
    }
}

TEST_F(TextTest, ATextAreaWrapsAndFixesTheSize) {
    const std::string words = "one two three four five six seven eight nine ten";
    Text* text = Text::create(words, dejaVuFile(), 20);
    const Size oneLine = text->getContentSize();

    // A width of 120 with a height of 0 wraps the words and lets the height grow with the lines.
    text->setTextAreaSize(Size(120, 0));
    EXPECT_FLOAT_EQ(text->getContentSize().width, 120);
    EXPECT_GT(text->getContentSize().height, 2 * oneLine.height);

    // With both sides given, the widget is exactly this size however much room the words take.
    text->setTextAreaSize(Size(300, 90));
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_EQ(text->getContentSize(), Size(300, 90));
    EXPECT_EQ(text->getLabel()->getDimensions(), Size(300, 90));
    EXPECT_EQ(text->getLabel()->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(text->getLabel()->getVerticalAlignment(), TextVAlignment::BOTTOM);
    // Half of 300 x 90. Alignment moves the text within the label, not the label within the
    // widget.
    EXPECT_EQ(text->getLabel()->getPosition(), Vec2(150, 45));

    // A zero area lifts the limits, and the text goes back to the single line measured at the
    // start.
    text->setTextAreaSize(Size::ZERO);
    EXPECT_EQ(text->getContentSize(), oneLine);
}

TEST_F(TextTest, AChangeOfFontKeepsTheTextAndItsSettings) {
    Text* text = Text::create("Keep me", dejaVuFile(), 16);
    text->setTextAreaSize(Size(200, 60));
    text->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    text->setTextVerticalAlignment(TextVAlignment::CENTER);
    const Color4B gold{255, 207, 77, 255};
    text->setTextColor(gold);
    Label* before = text->getLabel();
    // Read before the font changes, because the old label may no longer exist afterwards. From
    // then on its pointer is used just for comparing addresses.
    const float smallHeight = before->getLineHeight();

    text->setFontSize(32);
    Label* after = text->getLabel();
    // A change of size builds a new label, so every setting checked below must have been carried
    // over to it. Callers must not hold on to getLabel() across a font change.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getString(), "Keep me");
    EXPECT_EQ(after->getDimensions(), Size(200, 60));
    EXPECT_EQ(after->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(after->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_EQ(after->getTextColor(), gold);
    EXPECT_GT(after->getLineHeight(), smallHeight);
    EXPECT_FLOAT_EQ(text->getFontSize(), 32);
    EXPECT_EQ(after->getLetter(0)->getColor(), Color3B(255, 207, 77));
}

TEST_F(TextTest, BadSizesAreLoggedAndIgnored) {
    Text* text = Text::create("x", dejaVuFile(), 18);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative, not a number and infinite: each is logged once, and the earlier size of 18
    // stays.
    for (float size : {0.0f, -4.0f, nan, inf}) {
        SCOPED_TRACE(size);
        LogCapture logs;
        text->setFontSize(size);
        EXPECT_EQ(logs.count("font size"), 1);
        EXPECT_FLOAT_EQ(text->getFontSize(), 18);
    }
    text->setTextAreaSize(Size(50, 20));
    // One bad side is enough to refuse the whole area. The good side is not taken over, so 50 x 20
    // remains.
    for (Size area : {Size(-1, 20), Size(50, -1), Size(nan, 20), Size(50, inf)}) {
        SCOPED_TRACE(::testing::Message() << area.width << " x " << area.height);
        LogCapture logs;
        text->setTextAreaSize(area);
        EXPECT_EQ(logs.count("text area"), 1);
        EXPECT_EQ(text->getTextAreaSize(), Size(50, 20));
        EXPECT_EQ(text->getContentSize(), Size(50, 20));
    }

    LogCapture logs;
    // During creation there is no earlier size to keep, so a bad one gives way to the default and
    // the text is still drawn.
    Text* created = Text::create("y", "DejaVu Sans", nan);
    EXPECT_EQ(logs.count("font size"), 1);
    EXPECT_FLOAT_EQ(created->getFontSize(), Text::kDefaultFontSize);
    EXPECT_GT(created->getContentSize().width, 0);

    // The first byte announces a two-byte UTF-8 character, but the second is not a continuation
    // byte. Such a string is dropped and the text becomes empty.
    text->setString("\xC3\x28");
    EXPECT_EQ(text->getString(), "");
}

TEST_F(TextTest, TakesTouchesOnlyWhenAsked) {
    Text* text = Text::create("Tap here", dejaVuFile(), 30);
    text->setPosition(320, 480);
    scene_->addChild(text);
    int clicks = 0;
    text->setClickCallback([&](Ref* sender) {
        EXPECT_EQ(sender, text);
        ++clicks;
    });
    driver_.tap({320, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behindBegan_, 1);

    text->setTouchEnabled(true);
    driver_.tap({320, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindBegan_, 1);
    // The box reaches half its height above the centre, so a full height above is outside and the
    // tap goes through.
    driver_.tap({320, 480 + text->getContentSize().height});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindBegan_, 2);
}

TEST_F(TextTest, TheWidgetsColourAndOpacityReachTheLetters) {
    Text* text = Text::create("ab", dejaVuFile(), 20);
    scene_->addChild(text);
    // The letter is fetched before the changes, so this checks that they reach letters which
    // already exist: from widget to label to letter.
    Sprite* letter = text->getLabel()->getLetter(1);
    text->setOpacity(128);
    text->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(text->getLabel()->getDisplayedOpacity(), 128);
    EXPECT_EQ(letter->getDisplayedOpacity(), 128);
    EXPECT_EQ(letter->getDisplayedColor(), Color3B(0, 255, 0));
}

TEST_F(TextTest, TheFactoryGivesTheTextToAnOverriddenSetString) {
    ShoutingText* text = ShoutingText::create("quiet", "DejaVu Sans", 20);
    // Capitals here mean that the string given at creation passed through the override and was not
    // stored directly.
    EXPECT_EQ(text->getString(), "QUIET");
}

TEST_F(TextTest, AClonesTextAndSettingsAreCopiesAndItsClassIsTheOriginals) {
    auto* text = ShoutingText::create("hi", dejaVuFile(), 30);
    // The height of 0 leaves the copy to wrap the text by itself, so the equal content sizes below
    // show that its label was laid out with the same width and font.
    text->setTextAreaSize({200, 0});
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setTextColor(Color4B{10, 20, 30, 255});
    text->setPosition(40, 50);
    text->setScale(2);
    text->setTouchEnabled(true);
    text->setTag(9);
    Text* copy = text->clone();
    ASSERT_NE(dynamic_cast<ShoutingText*>(copy), nullptr);
    // The copied string is already in capitals, and putting it through the override again does not
    // change it.
    EXPECT_EQ(copy->getString(), "HI");
    EXPECT_EQ(copy->getFontName(), dejaVuFile());
    EXPECT_EQ(copy->getFontType(), Text::FontType::TTF);
    EXPECT_EQ(copy->getFontSize(), 30);
    EXPECT_EQ(copy->getTextAreaSize(), (Size{200, 0}));
    EXPECT_EQ(copy->getLabel()->getDimensions(), (Size{200, 0}));
    EXPECT_EQ(copy->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(copy->getLabel()->getTextColor(), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(copy->getContentSize(), text->getContentSize());
    EXPECT_EQ(copy->getPosition(), (Vec2{40, 50}));
    EXPECT_EQ(copy->getScaleY(), 2);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->getTag(), 9);
    // Changes the source after cloning, to show that the two objects do not share a string.
    text->setString("changed");
    EXPECT_EQ(copy->getString(), "HI") << "a copy, not a view";
}

TEST_F(TextTest, TheFactoryMakesWhatWasRegisteredUnderAName) {
    // The name is tied to a function that builds the object. createObject() hands the result back
    // as a Widget, so the type is checked before the cast to Text.
    ObjectFactory::registerType("ShoutingText",
                                [] { return ShoutingText::create("made", "DejaVu Sans", 12); });
    Widget* made = ObjectFactory::createObject("ShoutingText");
    ASSERT_NE(dynamic_cast<ShoutingText*>(made), nullptr);
    EXPECT_EQ(static_cast<Text*>(made)->getString(), "MADE");
    LogCapture log;
    // An unknown name gives null and a log line that quotes it, so callers have to test the
    // result.
    EXPECT_EQ(ObjectFactory::createObject("NoSuchWidget"), nullptr);
    EXPECT_TRUE(log.saw("\"NoSuchWidget\""));
}

}  // namespace
}  // namespace engine::ui
