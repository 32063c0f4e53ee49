/*
 * Draws its text through one label and keeps its own copy of the font, area, alignments and
 * colour, from which that label can be rebuilt. A new font name or size replaces the label, while
 * the other setters pass their value on to the existing one. The string itself is held only by the
 * label. Initialisation creates the label, so it must run before the string is read or a setter
 * passes a value on.
 */
#include "engine/ui/Text.h"

#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/Label.h"

namespace engine::ui {
namespace {

// Looks only behind the last dot and ignores case, so "Title.TTF" counts as a font file.
bool hasFontFileExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "ttf" || extension == "otf";
}

// A font file the label cannot find still makes a TTF text: the label logs it and draws the
// fallback face, and the text keeps its letters.
Text::FontType fontTypeOf(const std::string& fontName) {
    // The extension is tested first, so the file lookup runs only for other, non-empty names.
    if (hasFontFileExtension(fontName) || (!fontName.empty() && FileAccess::isFileExist(fontName)))
        return Text::FontType::TTF;
    return Text::FontType::SYSTEM;
}

bool usableFontSize(float size, float kept) {
    // NaN fails the first test and infinity the second.
    if (size > 0 && std::isfinite(size)) return true;
    log("text font size must be a positive number, got %g; keeping %g", size, kept);
    return false;
}

}  // namespace

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createWithInit<Text>(&Text::initWithText, text, fontName, fontSize);
}

bool Text::init() {
    return initWithText("", kDefaultFontName, kDefaultFontSize);
}

bool Text::initWithText(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    setTouchEnabled(false);
    fontName_ = fontName;
    fontType_ = fontTypeOf(fontName);
    // An unusable size does not fail the initialisation; the size already held stays.
    if (usableFontSize(fontSize, fontSize_)) fontSize_ = fontSize;
    // The label has to exist before setString, which uses it without a null check.
    rebuildLabel();
    setString(text);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontName(const std::string& name) {
    // Name and type change together before the rebuild, since the type decides which kind of label
    // is created.
    fontName_ = name;
    fontType_ = fontTypeOf(name);
    rebuildLabel();
}

void Text::setFontSize(float size) {
    if (!usableFontSize(size, fontSize_)) return;
    fontSize_ = size;
    rebuildLabel();
}

void Text::setTextAreaSize(const Size& size) {
    // Comparing for what is allowed and negating the whole also catches NaN. Each side may be zero
    // on its own.
    if (!(size.width >= 0 && size.height >= 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
        log("text area must be finite and not negative, got %g x %g; keeping %g x %g", size.width,
            size.height, textAreaSize_.width, textAreaSize_.height);
        return;
    }
    textAreaSize_ = size;
    label_->setDimensions(size.width, size.height);
    fitToLabel();
}

// No refit follows, as the alignments in layoutText move the pens but leave the size alone.
void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    label_->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    label_->setVerticalAlignment(alignment);
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    label_->setTextColor(color);
}

Text* Text::clone() const {
    Text* copy = createCloneInstance();
    // Fields are written directly, so a single rebuild applies them all instead of one for each
    // font setter. The rebuild carries over the copy's own string, so this text's string is set
    // afterwards.
    copy->fontName_ = fontName_;
    copy->fontType_ = fontType_;
    copy->fontSize_ = fontSize_;
    copy->textAreaSize_ = textAreaSize_;
    copy->hAlignment_ = hAlignment_;
    copy->vAlignment_ = vAlignment_;
    copy->textColor_ = textColor_;
    copy->rebuildLabel();
    copy->setString(getString());
    copy->setPosition(getPosition());
    copy->setAnchorPoint(getAnchorPoint());
    copy->setScaleX(getScaleX());
    copy->setScaleY(getScaleY());
    copy->setRotation(getRotation());
    copy->setVisible(isVisible());
    copy->setColor(getColor());
    copy->setOpacity(getOpacity());
    copy->setTag(getTag());
    copy->setName(getName());
    copy->setEnabled(isEnabled());
    copy->setBright(isBright());
    copy->setTouchEnabled(isTouchEnabled());
    return copy;
}

void Text::rebuildLabel() {
    // Copied by value, because getString returns a reference into the label that is about to be
    // removed. On the first call there is no label yet.
    const std::string text = label_ ? label_->getString() : "";
    if (label_) parts()->removeChild(label_, true);
    label_ = fontType_ == FontType::TTF
                 ? Label::createWithTTF(text, fontName_, fontSize_, textAreaSize_, hAlignment_, vAlignment_)
                 : Label::createWithSystemFont(text, fontName_, fontSize_, textAreaSize_, hAlignment_,
                                               vAlignment_);
    label_->setTextColor(textColor_);
    parts()->addChild(label_);
    fitToLabel();
}

// Touches are tested against the content box, so a change of the label's size without this call
// would leave the wrong area responding.
void Text::fitToLabel() {
    const Size& size = label_->getContentSize();
    setContentSize(size);
    label_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine::ui
