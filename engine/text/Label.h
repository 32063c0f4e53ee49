#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/text/FontFace.h"
#include "engine/text/LabelLayout.h"

namespace engine {

class Sprite;
class Texture2D;

// Text drawn one quad per glyph. Three kinds: a TTF font file, a system font picked by fontconfig,
// and a char map (a picture of equal cells, one character each). The content size is the laid-out
// text, known as soon as the text or the box changes. Colour and opacity cascade to the letters.
//
// Fonts: a TTF name is resolved through FileAccess; a missing or unreadable one falls back to a
// condensed face, Noto Sans ExtraCondensed (logged once per name), and code points the face lacks
// come from fontconfig's Japanese sans face, so Japanese text always draws.
class Label : public Node {
public:
    // Empty, in the default system font.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // An empty name is the default sans face. No per-letter access: getLetter gives null.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Cells of itemWidth x itemHeight, left to right then top to bottom, the first being the
    // character startCharMap. Each character advances itemWidth; characters with no cell are
    // skipped (logged once per text). A picture over kMaxImageSide a side is a bogus size: logged,
    // and the label draws nothing.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startCharMap);

    // Drops the process-wide faces and glyph atlases and forgets which fonts were reported missing.
    static void purgeFontCache();

    // Invalid UTF-8 is logged and shows nothing. Letters already made by getLetter keep their
    // tweaks and move to where their index now draws; letters past the new length are removed.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // In code points, spaces and line breaks included.
    int getStringLength() const { return static_cast<int>(codePoints_.size()); }

    // Font labels only; multiplies with the node colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // A positive width wraps the text in it; a positive height fixes the content height, and the
    // text sits in it by the vertical alignment.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // Unset, the face's line height at the font size (a char map's: its cell height).
    void setLineHeight(float height);
    float getLineHeight() const;

    // The width the label's lines must keep. The game's faces are condensed and its texts were
    // laid out for them: where the label draws in the fallback face because its own font is
    // missing, a line wider than this is narrowed to it (its glyphs scaled horizontally), and the
    // label keeps the narrowest scale its texts have needed until it is told a width again. With
    // its own font, or zero, the text stands as it is. A box of fixed width and height keeps its
    // width without being told, for a text whose lines would otherwise wrap past the lines the box
    // holds.
    void setWidthToKeep(float width);
    float getWidthToKeep() const { return widthToKeep_; }
    // The horizontal scale the narrowing gives the glyphs: 1 when the text is not narrowed.
    float getNarrowing() const { return narrowing_; }
    bool isCharMap() const { return kind_ == Kind::CHAR_MAP; }
    // True when the font asked for was missing or unreadable and the label draws in the fallback.
    bool drawsInFallbackFace() const { return fallbackFace_; }

    // Where the glyphs' ink lies in the label's space (empty for a text without ink), and how many
    // lines the text took.
    Rect getTextBounds() const;
    int getLineCount() const { return layout_.lineCount; }

    // The sprite of one letter, made on first request as a child placed where the letter draws; the
    // label then stops drawing that glyph itself. Spaces and line breaks give empty sprites. Null
    // for a system-font label or an index outside 0..length-1.
    Sprite* getLetter(int index);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Label();

protected:
    ~Label() override;

private:
    enum class Kind { SYSTEM_FONT, TTF, CHAR_MAP };

    // A glyph's quad in the label's space, ready to transform.
    struct GlyphQuad {
        std::size_t letter = 0;
        Rect rect;
        Vec2 uv[4];
        const Texture2D* texture = nullptr;
    };

    void initWithFont(Kind kind, std::shared_ptr<FontFace> face, float fontSize, const std::string& text,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    LabelLayoutParams layoutParams() const;
    // The glyphs' scale that keeps the lines, laid out by `params`, within the width to keep; 1 where
    // nothing is to keep.
    float narrowingFor(const std::vector<float>& advances, LabelLayoutParams params) const;
    // Keeps the text if it is valid UTF-8, else logs and keeps nothing.
    void assignText(const std::string& text);
    void relayout();
    void collectFontGlyphs();
    void collectCharMapGlyphs();
    FontFace* japaneseFace();
    void placeLetter(std::size_t index);

    Kind kind_ = Kind::SYSTEM_FONT;
    std::string text_;
    std::u32string codePoints_;

    std::shared_ptr<FontFace> face_;
    std::shared_ptr<FontFace> japaneseFace_;
    bool japaneseFaceLooked_ = false;
    float fontSize_ = 0;

    RefPtr<Texture2D> charMap_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startCharMap_ = 0;
    std::string charMapMissesLoggedFor_;

    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    float lineHeight_ = 0;  // 0: the font's own
    float widthToKeep_ = 0;
    float narrowing_ = 1;
    float keptNarrowing_ = 1;
    bool fallbackFace_ = false;
    Color4B textColor_ = Color4B::WHITE;

    std::vector<FontGlyph> glyphs_;  // per letter
    LabelLayout layout_;
    std::vector<GlyphQuad> quads_;
    std::vector<RefPtr<Sprite>> letters_;
};

}  // namespace engine
