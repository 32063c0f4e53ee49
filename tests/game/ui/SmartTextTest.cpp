/*
 * Checks how SmartText turns tagged text into a plain string with named colour ranges, and how a
 * colour given to a name then reaches the label's letters. The tests set a text, colour it by
 * name, and read back the string, the ranges and the letter sprites, while a log capture counts
 * the lines a bad text leaves. Ranges are half open and count characters of the shown string, not
 * bytes and not markup. Colours have to be set after the text, since a newly parsed text starts
 * without them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/ObjectFactory.h"
#include "game/ui/SmartText.h"

// For gtest's messages, found beside the range's own class.
void PrintTo(const SmartText::ColorRange& range, std::ostream* out) {
    *out << "(\"" << range.name << "\", " << range.first << ", " << range.end << ")";
}

namespace {

using Range = SmartText::ColorRange;

// A font file name gives the text letters to colour; the file is not there, so the label draws
// its fallback face, letters and all.
constexpr const char* kFont = "fonts/Neoterique.ttf";
const engine::Color3B kRed{230, 40, 40};
const engine::Color3B kWhite = engine::Color3B::WHITE;

class SmartTextTest : public ::testing::Test {
protected:
    void SetUp() override { text = SmartText::create("", kFont, 24); }

    // The colours of the shown letters, in order.
    std::vector<engine::Color3B> letterColours() const {
        // The first null letter ends the walk, so comparing the whole list also checks how many
        // letters there are.
        std::vector<engine::Color3B> colours;
        for (int i = 0; engine::Sprite* letter = text->getLabel()->getLetter(i); ++i)
            colours.push_back(letter->getColor());
        return colours;
    }

    // Members are built before SetUp runs, so the driver and the log capture are in place when the
    // widget is made.
    engine::testing::Driver driver;
    engine::testing::LogCapture log;
    SmartText* text = nullptr;
};

TEST_F(SmartTextTest, TagsComeOutOfTheTextAndLeaveTheirRanges) {
    struct Case {
        const char* given;
        const char* shown;
        std::vector<Range> ranges;
    };
    // In the third case "Beat " takes 0 to 4, so "the monster", eleven letters long, is 5 to 16
    // with 16 left out. A line break counts as one character, and so does a three-byte Japanese
    // letter. A tag around nothing still leaves a range, 0 to 0, and two neighbours of one name
    // stay two ranges.
    const Case cases[] = {
        {R"({tag="a"}x{/tag} {tag="b"}y{/tag})", "x y", {{"a", 0, 1}, {"b", 2, 3}}},
        {"no tags at all", "no tags at all", {}},
        {R"(Beat {tag="boss"}the monster{/tag} twice)", "Beat the monster twice", {{"boss", 5, 16}}},
        {R"({tag=""}z{/tag})", "z", {{"", 0, 1}}},
        {R"({tag="e"}{/tag}!)", "!", {{"e", 0, 0}}},
        {R"({tag="a"}one{/tag}{tag="a"}two{/tag})", "onetwo", {{"a", 0, 3}, {"a", 3, 6}}},
        {"\xE6\x97\xA5\xE6\x9C\xAC{tag=\"j\"}\xE8\xAA\x9E{/tag}",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         {{"j", 2, 3}}},
        {"line\n{tag=\"n\"}two{/tag}", "line\ntwo", {{"n", 5, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        text->setString(c.given);
        EXPECT_EQ(text->getString(), c.shown);
        EXPECT_EQ(text->getColorRanges(), c.ranges);
        EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize()) << "the widget fits the text";
    }
    // The log is not cleared between the cases, so this one zero covers the whole table.
    EXPECT_EQ(log.count("colour-tagged"), 0);
}

// A tag whose name or closing marker is missing, or stands ahead of it, would give a range that
// ends before it begins: the text says so instead, once, and keeps the ranges read before it.
TEST_F(SmartTextTest, ABrokenTagShowsErrorWithOneLogLine) {
    struct Case {
        const char* given;
        std::vector<Range> ranges;
    };
    // In the fourth case the quote and brace after hi stand ahead of the real tag, so the first
    // end of a name comes before the first tag opens. The last case has a good range, 0 to 10,
    // before its open tag, and that range has to survive.
    const Case cases[] = {
        {R"({tag="a"}x)", {}},
        {R"({tag="a)", {}},
        {R"({/tag}x{tag="a"}y{/tag})", {}},
        {R"(say "hi"} {tag="a"}x{/tag})", {}},
        {R"({tag="a"}0123456789{/tag}{tag="b"}y)", {{"a", 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Cleared for each case, so the single line counted below belongs to this text alone.
        log.clear();
        text->setString(c.given);
        EXPECT_EQ(text->getString(), "ERROR");
        EXPECT_EQ(text->getColorRanges(), c.ranges);
        EXPECT_EQ(log.count("colour-tagged text"), 1);
    }
    // The last case left "a" covering 0 to 10 while only the five letters of ERROR are shown.
    // Indexes 5 to 9 have no letter, and colouring has to pass over them.
    text->setTextColor("a", kRed);
    EXPECT_EQ(letterColours(), std::vector<engine::Color3B>(5, kRed)) << "letters past ERROR are skipped";
}

TEST_F(SmartTextTest, ANameColoursEveryLetterOfEveryRangeOfThatName) {
    // The shown text is "ab-c-de", with "a" at 0 to 2 and 5 to 6, "b" at 3 to 4 and the empty name
    // at 6 to 7. The c stays white because no call names "b", and the empty name matches only its
    // own range, not untagged letters.
    text->setString(R"({tag="a"}ab{/tag}-{tag="b"}c{/tag}-{tag="a"}d{/tag}{tag=""}e{/tag})");
    ASSERT_EQ(text->getString(), "ab-c-de");
    text->setTextColor("a", kRed);
    text->setTextColor("", engine::Color3B::GREEN);
    text->setTextColor("nobody", engine::Color3B::BLUE);
    EXPECT_EQ(letterColours(), (std::vector<engine::Color3B>{kRed, kRed, kWhite, kWhite, kWhite, kRed,
                                                             engine::Color3B::GREEN}));
    text->resetTextColor();
    EXPECT_EQ(letterColours(), std::vector<engine::Color3B>(7, kWhite));
}

TEST_F(SmartTextTest, TheShownTextAgainChangesNothingAndATaggedTextAgainStartsAfresh) {
    const char* tagged = R"({tag="a"}x{/tag} y)";
    text->setString(tagged);
    text->setTextColor("a", kRed);
    // The new text is compared with what is shown, not with the tagged text given before. "x y" is
    // already shown, so nothing is parsed and both the range and the red stay.
    text->setString("x y");
    EXPECT_EQ(text->getColorRanges(), (std::vector<Range>{{"a", 0, 1}}));
    EXPECT_EQ(letterColours()[0], kRed) << "the shown text again does nothing";
    // This differs from the shown "x y", even though it comes out the same, so it is parsed again
    // and the red is lost.
    text->setString(tagged);
    EXPECT_EQ(text->getColorRanges(), (std::vector<Range>{{"a", 0, 1}}));
    EXPECT_EQ(letterColours()[0], kWhite) << "parsed again, colours reset";
}

TEST_F(SmartTextTest, InvalidUtf8KeepsTheTextAndRangesButResetsTheColours) {
    // A widget colour that is neither white nor red, so the last check can tell a reset to it from
    // a reset to white or from no reset at all.
    text->setTextColor(engine::Color4B{255, 220, 0, 255});
    text->setString(R"({tag="a"}x{/tag}y)");
    text->setTextColor("a", kRed);
    // The byte FF occurs in no valid UTF-8. The old range can stay because the old text it counts
    // in stays too.
    text->setString("bad \xFF byte");
    EXPECT_EQ(log.count("not valid UTF-8"), 1);
    EXPECT_EQ(text->getString(), "xy");
    EXPECT_EQ(text->getColorRanges(), (std::vector<Range>{{"a", 0, 1}}));
    EXPECT_EQ(letterColours(), std::vector<engine::Color3B>(2, (engine::Color3B{255, 220, 0})))
        << "back to the widget's text colour";
}

TEST_F(SmartTextTest, ASystemFontReadsTheRangesButHasNoLettersToColour) {
    // Made without a font file, the widget uses a system font, whose label gives no letter
    // sprites. Ranges come from the text alone and are still read, while setTextColor has to cope
    // with finding no letter.
    SmartText* plain = SmartText::create();
    ASSERT_EQ(plain->getFontType(), engine::ui::Text::FontType::SYSTEM);
    plain->setString(R"({tag="a"}x{/tag})");
    EXPECT_EQ(plain->getString(), "x");
    EXPECT_EQ(plain->getColorRanges(), (std::vector<Range>{{"a", 0, 1}}));
    plain->setTextColor("a", kRed);
    EXPECT_EQ(plain->getLabel()->getLetter(0), nullptr);
}

TEST_F(SmartTextTest, AClonesTextHoldsNoTagsSoItRecordsNoRanges) {
    text->setString(R"({tag="a"}x{/tag} y)");
    text->setTextAreaSize({300, 0});
    // The cast shows that the clone is a SmartText and not just the engine's text widget. It is
    // given the shown "x y", so colours set by name have nothing to match in it.
    auto* copy = dynamic_cast<SmartText*>(text->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "x y");
    EXPECT_EQ(copy->getFontName(), kFont);
    EXPECT_EQ(copy->getTextAreaSize(), (engine::Size{300, 0}));
    EXPECT_TRUE(copy->getColorRanges().empty());
}

TEST_F(SmartTextTest, TheEnginesFactoryMakesOneByItsName) {
    // The factory finds classes by name, so the name has to be registered before an object is
    // asked for.
    SmartText::registerWithFactory();
    auto* made = dynamic_cast<SmartText*>(engine::ui::ObjectFactory::createObject("SmartText"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFontName(), engine::ui::Text::kDefaultFontName);
}

}  // namespace
