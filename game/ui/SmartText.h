#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/Text.h"

// The engine's text widget with named colour ranges written in the text:
//
//   {tag="warn"}Careful{/tag} now
//
// shows "Careful now" and remembers that "warn" covers the letters 0 to 6, so that
// setTextColor("warn", red) colours exactly those. Letters are code points of the shown text,
// spaces and line breaks included. Tags do not nest, and both the name's end and the closing
// marker are looked for from the start of the text, so the plain text must not hold either
// ahead of a tag. A tag without its name's end or its closing marker, or with either ahead of
// it, shows "ERROR" (logged) and keeps the ranges read before it.
//
// Only a TTF font has letters to colour: with a system font the ranges are still read, and the
// colour operations change nothing.
class SmartText : public engine::ui::Text {
public:
    struct ColorRange {
        std::string name;
        int first = 0;
        // One past the last letter.
        int end = 0;
        bool operator==(const ColorRange&) const = default;
    };

    static SmartText* create();
    static SmartText* create(const std::string& text, const std::string& fontName, float fontSize);
    // Lets the engine's widget factory make one by the name "SmartText"; the library's load hook
    // calls it.
    static void registerWithFactory();

    // The same text as shown does nothing; invalid UTF-8 is logged and only resets the colours.
    void setString(const std::string& text) override;
    using Text::setTextColor;
    // Every letter of every range of that name; letters the label lacks are skipped.
    void setTextColor(const std::string& name, const engine::Color3B& colour);
    // Every letter back to the widget's text colour.
    void resetTextColor();

    const std::vector<ColorRange>& getColorRanges() const { return ranges; }

protected:
    ~SmartText() override = default;
    // A clone is given the shown text, which holds no tags: it records no ranges.
    engine::ui::Text* createCloneInstance() const override { return create(); }

private:
    // Reads the tags out of the text, recording the ranges; false when a tag is broken.
    bool readTags(std::u32string& text);

    std::vector<ColorRange> ranges;
};
