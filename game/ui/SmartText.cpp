/*
 * Turns tagged text into plain text and a list of ranges, then colours single letters by those
 * ranges. setString decodes the UTF-8 to code points, readTags cuts the tags out in place, and the
 * result goes to the engine's widget. Working in code points rather than bytes makes a position in
 * the text usable as a letter index.
 */
#include "game/ui/SmartText.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ObjectFactory.h"

namespace {

const std::u32string kOpening = U"{tag=\"";
const std::u32string kNameEnd = U"\"}";
const std::u32string kClosing = U"{/tag}";
constexpr const char* kError = "ERROR";

// Returns false so that readTags can log and give up in one statement. The position counts letters
// with the earlier tags already cut out.
bool broken(std::size_t at, const char* why) {
    engine::log("colour-tagged text: the tag at letter %zu %s; showing %s", at, why, kError);
    return false;
}

}  // namespace

SmartText* SmartText::create() {
    return engine::createAutoreleased<SmartText>();
}

SmartText* SmartText::create(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::createWithInit<SmartText>(&SmartText::initWithText, text, fontName, fontSize);
}

void SmartText::registerWithFactory() {
    engine::ui::ObjectFactory::registerType("SmartText", [] { return create(); });
}

void SmartText::setString(const std::string& text) {
    // Compared with the shown text, so a string with tags is read again even when it is set twice.
    if (text == getString()) return;
    resetTextColor();
    std::u32string letters;
    if (!engine::utf8ToUtf32(text, letters)) {
        engine::log("colour-tagged text is not valid UTF-8; still showing \"%s\"", getString().c_str());
        return;
    }
    // Cleared only after decoding has worked, so invalid text leaves the ranges matching what is
    // still shown.
    ranges.clear();
    std::string shown = kError;
    // Cannot fail: the code points came from valid UTF-8.
    if (readTags(letters)) engine::utf32ToUtf8(letters, shown);
    Text::setString(shown);
    resetTextColor();
}

bool SmartText::readTags(std::u32string& text) {
    for (std::size_t p = text.find(kOpening); p != std::u32string::npos; p = text.find(kOpening)) {
        // In x{tag="a"}Hi{/tag} p is 1; cutting the opening leaves xa"}Hi{/tag}, so q is 2 and the
        // name is a.
        text.erase(p, kOpening.size());
        // Both searches run from the start of the text; a mark found ahead of the tag would give
        // a range that ends before it begins.
        const std::size_t q = text.find(kNameEnd);
        if (q == std::u32string::npos) return broken(p, "has no end to its name");
        if (q < p) return broken(p, "has the end of a name ahead of it");
        const std::u32string name = text.substr(p, q - p);
        // The mark goes before the name, as cutting the name first would shift q. The example is
        // now xHi{/tag}, so e is 3 and the range runs from 1 up to 3.
        text.erase(q, kNameEnd.size());
        text.erase(p, name.size());
        const std::size_t e = text.find(kClosing);
        if (e == std::u32string::npos) return broken(p, "is never closed");
        if (e < p) return broken(p, "has a closing marker ahead of it");
        text.erase(e, kClosing.size());
        // As tags do not nest, later rounds cut only past e and leave this range valid.
        ColorRange range{{}, static_cast<int>(p), static_cast<int>(e)};
        engine::utf32ToUtf8(name, range.name);
        ranges.push_back(std::move(range));
    }
    return true;
}

void SmartText::setTextColor(const std::string& name, const engine::Color3B& colour) {
    for (const ColorRange& range : ranges) {
        if (range.name != name) continue;
        // A tag around nothing has first equal to end and colours nothing.
        for (int i = range.first; i < range.end; ++i) {
            if (engine::Sprite* letter = getLabel()->getLetter(i)) letter->setColor(colour);
        }
    }
}

void SmartText::resetTextColor() {
    const engine::Color4B& colour = getTextColor();
    for (int i = 0; engine::Sprite* letter = getLabel()->getLetter(i); ++i)
        letter->setColor({colour.r, colour.g, colour.b});
}
