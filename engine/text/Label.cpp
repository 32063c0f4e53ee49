/*
 * Turns a label's text into textured quads ahead of drawing. The factories pick a face or a
 * picture, and they and the setters that affect layout end in relayout, which looks up a glyph per
 * code point, settles the narrowing, lays out the pens and rebuilds the quads; draw then only
 * transforms and colours those quads. The code points, the glyphs and the layout's pens share one
 * index, so the text must change before relayout runs. Sprites handed out by getLetter are moved
 * by the same pass and take over from their quads.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"
#include "engine/storage/FileAccess.h"
#include "engine/text/FontLocator.h"

namespace engine {
namespace {

// The game's faces are condensed and its texts were laid out for them. Of the free condensed faces
// Debian has, Noto Sans ExtraCondensed leaves the fewest of the game's English texts outside their
// places (15, against 21 for Liberation Sans Narrow and 36 to 73 for the others tried).
// fontconfig answers its nearest face where it is missing.
constexpr const char* kFallbackFamily = "Noto Sans ExtraCondensed";
constexpr const char* kDefaultFamily = "sans";
constexpr float kDefaultSystemFontSize = 12;

std::set<std::string>& reportedMissingFonts() {
    static std::set<std::string> names;
    return names;
}

// Null when no font is located or the face cannot be loaded; a label with a null face has no
// glyphs and a line height of 0 unless one is set.
std::shared_ptr<FontFace> loadSystemFont(const std::string& family, float size,
                                         const std::string& language = "") {
    FontLocation location = matchFont(family.empty() ? kDefaultFamily : family, language);
    if (location.empty()) return nullptr;
    return FontFace::load(location.path, location.index, size);
}

// The font file's face, else the fallback face (`fallback` then set).
std::shared_ptr<FontFace> loadTtf(const std::string& fontFile, float size, bool& fallback) {
    // A file that exists but cannot be read as a font falls through to the fallback too, without a
    // message here because FontFace::load logs that case. Only a name that is not found goes into
    // the reported set, where insert tells whether it is new.
    if (FileAccess::isFileExist(fontFile)) {
        if (auto face = FontFace::load(FileAccess::fullPathForFilename(fontFile), 0, size)) return face;
    } else if (reportedMissingFonts().insert(fontFile).second) {
        log("font not found: \"%s\"; drawing with %s", fontFile.c_str(), kFallbackFamily);
    }
    // Set even if the fallback face then fails to load, so the flag says that the wanted font was
    // not used, not that there is a face to draw with.
    fallback = true;
    return loadSystemFont(kFallbackFamily, size);
}

bool validSize(float fontSize) {
    // NaN fails this comparison as well, so it is refused along with zero and negative sizes.
    if (fontSize > 0) return true;
    log("label font size must be positive, got %g; the label draws nothing", fontSize);
    return false;
}

// A char map larger than any picture a file can give is a bogus size, not a font: its cells would
// number in the billions.
bool plausibleCharMap(const Texture2D& picture, const std::string& file) {
    if (picture.getPixelsWide() <= kMaxImageSide && picture.getPixelsHigh() <= kMaxImageSide) return true;
    log("char map %s is %d x %d, more than %d a side; it draws nothing", file.c_str(),
        picture.getPixelsWide(), picture.getPixelsHigh(), kMaxImageSide);
    return false;
}

// Scales one 0..255 channel by another, rounding down: 255 with 255 stays 255, and 128 with 128
// gives 16384 / 255 = 64. The product is computed as int, so it does not wrap at 8 bits.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

// The cascades are what make letter sprites, being children, follow the label's own colour and
// opacity, as the quads do through the displayed values in draw.
Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

// Defined here, where Sprite is a complete type; the header only forward-declares it.
Label::~Label() = default;

Label* Label::create() {
    return createWithSystemFont("", "", kDefaultSystemFontSize);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = createAutoreleased<Label>();
    // The fallback flag has to be set before initWithFont, whose relayout reads it to decide on
    // narrowing. With a bad size no font is looked for, and the flag stays false.
    std::shared_ptr<FontFace> face =
        validSize(fontSize) ? loadTtf(fontFile, fontSize, label->fallbackFace_) : nullptr;
    label->initWithFont(Kind::TTF, std::move(face), fontSize, text, dimensions, hAlignment, vAlignment);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = createAutoreleased<Label>();
    label->initWithFont(Kind::SYSTEM_FONT, validSize(fontSize) ? loadSystemFont(fontName, fontSize) : nullptr,
                        fontSize, text, dimensions, hAlignment, vAlignment);
    return label;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
    auto* label = createAutoreleased<Label>();
    label->kind_ = Kind::CHAR_MAP;
    // The cell size is stored only when both sides are positive, and the picture is loaded only
    // then. A non-null picture therefore implies non-zero divisors in collectCharMapGlyphs.
    if (itemWidth > 0 && itemHeight > 0) {
        label->itemWidth_ = itemWidth;
        label->itemHeight_ = itemHeight;
        label->charMap_ = Director::getInstance()->getTextureCache()->addImage(charMapFile);
        if (label->charMap_ && !plausibleCharMap(*label->charMap_, charMapFile)) label->charMap_.reset();
    } else {
        log("char map %s needs cells of positive size, got %d x %d; it draws nothing", charMapFile.c_str(),
            itemWidth, itemHeight);
    }
    label->startCharMap_ = startCharMap;
    label->relayout();
    return label;
}

void Label::purgeFontCache() {
    FontFace::purgeCache();
    reportedMissingFonts().clear();
}

void Label::initWithFont(Kind kind, std::shared_ptr<FontFace> face, float fontSize, const std::string& text,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    kind_ = kind;
    face_ = std::move(face);
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Everything relayout reads is in place before it runs, so a new label has its content size at
    // once.
    assignText(text);
    relayout();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    assignText(text);
    relayout();
}

// Replaces the string and its code points together, so getString and getStringLength describe the
// same text. Callers must follow with relayout, since the glyphs still match the old length until
// then.
void Label::assignText(const std::string& text) {
    std::u32string codePoints;
    if (utf8ToUtf32(text, codePoints)) {
        text_ = text;
        codePoints_ = std::move(codePoints);
    } else {
        log("label text is not valid UTF-8 (%zu bytes); showing nothing", text.size());
        text_.clear();
        codePoints_.clear();
    }
}

// Needs no relayout, because the quads hold no colour and draw multiplies it in. Letter sprites
// carry their own copy, so it is pushed to each one made so far, replacing a colour or opacity the
// caller gave that letter.
void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (kind_ == Kind::CHAR_MAP) return;
    for (const RefPtr<Sprite>& letter : letters_) {
        if (!letter) continue;
        letter->setColor({color.r, color.g, color.b});
        letter->setOpacity(color.a);
    }
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {width, height};
    // The kept scale belongs to the old width, so it starts again from 1; otherwise a wider box
    // would still show the narrower letters.
    keptNarrowing_ = 1;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    setAlignment(hAlignment_, vAlignment);
}

void Label::setLineHeight(float height) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(height > 0)) {
        log("label line height must be positive, got %g; keeping %g", height, getLineHeight());
        return;
    }
    lineHeight_ = height;
    relayout();
}

void Label::setWidthToKeep(float width) {
    if (!(width >= 0)) {
        log("label width to keep must not be negative, got %g; keeping %g", width, widthToKeep_);
        return;
    }
    // Zero is accepted and ends the explicit width; a box with fixed width and height then
    // supplies its own again.
    widthToKeep_ = width;
    keptNarrowing_ = 1;
    relayout();
}

Rect Label::getTextBounds() const {
    if (quads_.empty()) return Rect::ZERO;
    Rect bounds = quads_.front().rect;
    for (const GlyphQuad& quad : quads_)
        bounds = bounds.unionWithRect(quad.rect);
    return bounds;
}

// An explicit height wins, then the cell height or the face's metric; 0 when there is no face.
float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    if (kind_ == Kind::CHAR_MAP) return static_cast<float>(itemHeight_);
    return face_ ? face_->lineHeight() : 0;
}

FontFace* Label::japaneseFace() {
    // The flag records that the search was made, even if it found nothing, so a text with many
    // missing characters does not repeat a failed lookup for each of them.
    if (!japaneseFaceLooked_) {
        japaneseFaceLooked_ = true;
        japaneseFace_ = loadSystemFont(kDefaultFamily, fontSize_, "ja");
    }
    return japaneseFace_.get();
}

void Label::collectFontGlyphs() {
    if (!face_) return;
    for (std::size_t i = 0; i < codePoints_.size(); ++i) {
        const char32_t c = codePoints_[i];
        if (c < U' ') continue;  // line breaks and other controls take no room and draw nothing
        FontFace* face = face_.get();
        // When neither face has the character, the label's own face is kept and supplies its
        // missing-glyph box.
        if (!face->hasGlyph(c)) {
            FontFace* japanese = japaneseFace();
            if (japanese && japanese->hasGlyph(c)) face = japanese;
        }
        glyphs_[i] = face->glyph(c);
    }
    // Flushed once after the loop, so all the newly rasterised glyphs reach the textures together
    // and before the label is next drawn.
    face_->flush();
    if (japaneseFace_) japaneseFace_->flush();
}

void Label::collectCharMapGlyphs() {
    if (!charMap_) return;  // the missing picture has been logged
    // With a 160 x 32 picture, 16 x 16 cells and a first character of '0' (48), there are 10
    // columns and 20 cells; 'A' (65) is cell 17, so column 7 of row 1, at pixel (112, 16). A
    // picture narrower than one cell gives 0 columns and 0 cells, so every character is skipped
    // before the division by columns below.
    const int columns = charMap_->getPixelsWide() / itemWidth_;
    // In 64 bits: the picture can be replaced by a larger one after the check at creation.
    const long long cells = static_cast<long long>(columns) * (charMap_->getPixelsHigh() / itemHeight_);
    const auto width = static_cast<float>(itemWidth_), height = static_cast<float>(itemHeight_);
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < codePoints_.size(); ++i) {
        const char32_t c = codePoints_[i];
        if (c == U'\n') continue;
        // Signed 64-bit arithmetic lets a character before the first one come out negative instead
        // of wrapping to a huge unsigned value.
        const long long cell = static_cast<long long>(c) - startCharMap_;
        if (cell < 0 || cell >= cells) {
            ++skipped;
            continue;
        }
        FontGlyph& glyph = glyphs_[i];
        glyph.advance = width;
        glyph.ink = Rect{0, 0, width, height};
        glyph.slot.texture = charMap_.get();
        glyph.slot.rect = Rect{static_cast<float>(cell % columns) * width,
                               static_cast<float>(cell / columns) * height, width, height};
    }
    // Relayout also runs for changes of box or alignment, so the text last reported is remembered
    // to keep the message from repeating.
    if (skipped > 0 && charMapMissesLoggedFor_ != text_) {
        charMapMissesLoggedFor_ = text_;
        log("char map %s has no cell for %zu of the characters in \"%s\"; they are skipped",
            charMap_->getPath().c_str(), skipped, text_.c_str());
    }
}

void Label::relayout() {
    // Starts from blank glyphs, so a character that is skipped or has no glyph keeps zero advance
    // and a null texture, and still holds its place in the index.
    glyphs_.assign(codePoints_.size(), FontGlyph{});
    if (kind_ == Kind::CHAR_MAP) {
        collectCharMapGlyphs();
    } else {
        collectFontGlyphs();
    }

    const LabelLayoutParams params = layoutParams();
    std::vector<float> advances(glyphs_.size());
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        advances[i] = glyphs_[i].advance;
    // Measured on the unscaled advances, before they are multiplied below; measuring scaled ones
    // would apply the narrowing twice.
    narrowing_ = narrowingFor(advances, params);
    if (widthToKeep_ > 0) {
        // Told its width, the label keeps the narrowest its texts have needed, so that a text that
        // changes (a counter, running dots) keeps its letters' width.
        keptNarrowing_ = std::min(keptNarrowing_, narrowing_);
        // If one text needs 0.8 and the next only 0.9, the second is still drawn at 0.8.
        narrowing_ = keptNarrowing_;
    }
    if (narrowing_ < 1) {
        for (float& advance : advances)
            advance *= narrowing_;
    }
    // The pens come from the narrowed advances, so wrapping and alignment agree with the widths
    // that are drawn.
    layout_ = layoutText(codePoints_, advances, params);

    quads_.clear();
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const FontGlyph& glyph = glyphs_[i];
        const Texture2D* texture = glyph.slot.texture;
        // Leaves out glyphs without ink, and textures without pixels, whose size would be a zero
        // divisor in the texture coordinates.
        if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) continue;
        GlyphQuad quad;
        quad.letter = i;
        quad.texture = texture;
        quad.rect =
            Rect{layout_.pens[i].x + glyph.ink.origin.x * narrowing_, layout_.pens[i].y + glyph.ink.origin.y,
                 glyph.ink.size.width * narrowing_, glyph.ink.size.height};
        const Rect& slot = glyph.slot.rect;
        const auto w = static_cast<float>(texture->getPixelsWide());
        const auto h = static_cast<float>(texture->getPixelsHigh());
        const float left = slot.getMinX() / w, right = slot.getMaxX() / w;
        const float top = slot.getMinY() / h, bottom = slot.getMaxY() / h;
        // Corners run bottom-left, bottom-right, top-left, top-right, the order draw fills the
        // positions in. Slot rects count y downwards, so the bottom corners take the larger v.
        quad.uv[0] = {left, bottom};
        quad.uv[1] = {right, bottom};
        quad.uv[2] = {left, top};
        quad.uv[3] = {right, top};
        quads_.push_back(quad);
    }

    // A shorter text drops the sprites past its end. The parent check covers a sprite the caller
    // has already removed or moved to another node, which must not be taken from there.
    if (letters_.size() > codePoints_.size()) {
        for (std::size_t i = codePoints_.size(); i < letters_.size(); ++i) {
            if (letters_[i] && letters_[i]->getParent() == this) removeChild(letters_[i].get(), true);
        }
        letters_.resize(codePoints_.size());
    }
    // After a longer text this list may be shorter than the text; getLetter grows it when asked.
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        if (letters_[i]) placeLetter(i);
    }
    setContentSize(layout_.size);
}

// Positions the sprite by the middle of its ink, scaled across only: a pen at x 10 with ink from 1
// to 9 and a narrowing of 0.5 gives 10 + 5 * 0.5 = 12.5. Runs on each relayout, so a position or
// horizontal scale set by the caller is overwritten, while properties not touched here stay.
void Label::placeLetter(std::size_t index) {
    Sprite* letter = letters_[index].get();
    const FontGlyph& glyph = glyphs_[index];
    const Vec2 pen = layout_.pens[index];
    letter->setScaleX(narrowing_);
    if (glyph.slot.texture) {
        letter->setTexture(glyph.slot.texture);
        letter->setTextureRect(glyph.slot.rect);
        letter->setPosition(pen.x + glyph.ink.getMidX() * narrowing_, pen.y + glyph.ink.getMidY());
    } else {
        // The cast selects the texture overload of setTexture for a null argument. The empty
        // sprite sits halfway along the character's advance, at the middle of its line.
        letter->setTexture(static_cast<Texture2D*>(nullptr));
        letter->setTextureRect(Rect::ZERO);
        letter->setPosition(pen.x + glyph.advance * narrowing_ / 2, layout_.lineMiddle(layout_.lines[index]));
    }
}

LabelLayoutParams Label::layoutParams() const {
    LabelLayoutParams params;
    params.lineHeight = getLineHeight();
    if (kind_ == Kind::CHAR_MAP) {
        params.ascender = static_cast<float>(itemHeight_);
    } else if (face_) {
        params.ascender = face_->ascender();
        params.descender = face_->descender();
    }
    params.box = dimensions_;
    params.hAlignment = hAlignment_;
    params.vAlignment = vAlignment_;
    return params;
}

// Works on its own copy of the params, so the box can be cleared to measure the lines unwrapped
// and put back for the wrapping test.
float Label::narrowingFor(const std::vector<float>& advances, LabelLayoutParams params) const {
    if (!fallbackFace_) return 1;
    const bool boxed = dimensions_.width > 0 && dimensions_.height > 0;
    // A width told explicitly wins over the box's. Without it, a box counts only when both its
    // sides are fixed, since the test below needs to know how many lines it holds.
    const float keep = widthToKeep_ > 0 ? widthToKeep_ : boxed ? dimensions_.width : 0;
    if (keep <= 0) return 1;
    const Size box = params.box;
    params.box = Size::ZERO;
    const LabelLayout unwrapped = layoutText(codePoints_, advances, params);
    // The line height check also protects the division below.
    if (unwrapped.size.width <= keep || !(params.lineHeight > 0)) return 1;
    if (widthToKeep_ <= 0) {
        // Only a box's own width: a text that fits the box's lines as it is, or that has more lines
        // of its own than the box holds, stands as it is.
        const int holds = std::max(1, static_cast<int>(std::floor(box.height / params.lineHeight + 0.01f)));
        params.box = box;
        if (unwrapped.lineCount > holds || layoutText(codePoints_, advances, params).lineCount <= holds)
            return 1;
    }
    // A hair under, so that rounding in the sum of the advances cannot wrap the last word.
    return keep / unwrapped.size.width * 0.999f;
}

Sprite* Label::getLetter(int index) {
    if (kind_ == Kind::SYSTEM_FONT || index < 0 || index >= getStringLength()) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    // Sized to the whole text at once, so asking for further letters does not resize again until
    // the text grows.
    if (letters_.size() <= at) letters_.resize(codePoints_.size());
    if (!letters_[at]) {
        Sprite* letter = Sprite::create();
        // Stored before placeLetter, which finds the sprite through this list. From here on draw
        // skips the glyph, even if the caller later removes the sprite from the label.
        letters_[at] = letter;
        placeLetter(at);
        // A char map's letters take no text colour, matching draw, which ignores it for that kind.
        if (kind_ == Kind::TTF) {
            letter->setColor({textColor_.r, textColor_.g, textColor_.b});
            letter->setOpacity(textColor_.a);
        }
        addChild(letter);
    }
    return letters_[at].get();
}

// All glyphs share one colour, worked out once: the displayed node colour, times the text colour
// for font labels. The quads are already in the label's space, so moving or tinting the label
// costs no new layout.
void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Color3B color = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    if (kind_ != Kind::CHAR_MAP) {
        color = {multiply(color.r, textColor_.r), multiply(color.g, textColor_.g),
                 multiply(color.b, textColor_.b)};
        opacity = multiply(opacity, textColor_.a);
    }
    Quad quad;
    quad.color = Color4B(color, opacity);
    for (const GlyphQuad& glyph : quads_) {
        if (glyph.letter < letters_.size() && letters_[glyph.letter]) continue;  // drawn as its sprite
        quad.texture = glyph.texture;
        quad.corners[0] = transform.apply(Vec2{glyph.rect.getMinX(), glyph.rect.getMinY()});
        quad.corners[1] = transform.apply(Vec2{glyph.rect.getMaxX(), glyph.rect.getMinY()});
        quad.corners[2] = transform.apply(Vec2{glyph.rect.getMinX(), glyph.rect.getMaxY()});
        quad.corners[3] = transform.apply(Vec2{glyph.rect.getMaxX(), glyph.rect.getMaxY()});
        for (int corner = 0; corner < 4; ++corner)
            quad.uv[corner] = glyph.uv[corner];
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
