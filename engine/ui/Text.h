#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/text/LabelLayout.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

// A text widget around a label. A font name that names an existing file or ends in .ttf or .otf
// makes a TTF text, whose letters the label can hand out; a missing file is logged by the label,
// which draws its fallback face. Any other name is a system font family that fontconfig matches,
// or replaces by its default face. Without a text area the content size follows the text; a
// text area wraps the text in its width, a positive height fixes the height, and the alignments
// place the text inside. Takes no touches until setTouchEnabled(true).
class Text : public Widget {
public:
    enum class FontType { SYSTEM, TTF };

    static constexpr const char* kDefaultFontName = "Thonburi";
    static constexpr float kDefaultFontSize = 10;

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize);

    // Invalid UTF-8 is logged and shows nothing (as on the label).
    virtual void setString(const std::string& text);
    const std::string& getString() const;

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    FontType getFontType() const { return fontType_; }
    // Must be a positive number; anything else is logged and ignored.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Size::ZERO lets the content follow the text. Negative or non-finite sizes are logged and
    // ignored.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return textAreaSize_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return hAlignment_; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return vAlignment_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // The label that draws the text. A change of font name or size replaces it.
    Label* getLabel() const { return label_; }

    // A new autoreleased text of the same class with this one's text (given to its setString),
    // font, text area, alignments and colours, its place, look and touch switches. Not its
    // callbacks, children or actions.
    Text* clone() const;

    Text() = default;

protected:
    // The object a clone starts as; a subclass makes one of its own class.
    virtual Text* createCloneInstance() const { return create(); }

private:
    // A new label of the current font with the current text and settings.
    void rebuildLabel();
    // The content box takes the label's size, with the label centred in it.
    void fitToLabel();

    Label* label_ = nullptr;  // a part of the widget
    std::string fontName_ = kDefaultFontName;
    FontType fontType_ = FontType::SYSTEM;
    float fontSize_ = kDefaultFontSize;
    Size textAreaSize_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
};

}  // namespace engine::ui
