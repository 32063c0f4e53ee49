#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/text/FontAtlas.h"

namespace engine {

class Texture2D;

// One glyph at one size. Coordinates are in pixels, y up, relative to the pen on the baseline.
struct FontGlyph {
    float advance = 0;
    // Where the bitmap sits: its bottom-left corner and size; empty for glyphs without ink.
    Rect ink;
    // The bitmap in the face's atlas; null texture when there is no ink.
    FontAtlas::Slot slot;
};

// A FreeType face set to one pixel size, with its glyphs rasterised on demand into its own atlas.
// Faces are shared per (file, face index, size) for the process, so labels of one font share one
// atlas; purgeCache() lets go of them (labels still holding a face keep it alive).
class FontFace {
public:
    // Null when the size is not positive (logged) or the file cannot be read as a font (logged once
    // per file until the next purge).
    static std::shared_ptr<FontFace> load(const std::string& path, int index, float size);
    static void purgeCache();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(char32_t codePoint) const;
    // A code point the face lacks gives the face's missing-glyph box.
    const FontGlyph& glyph(char32_t codePoint);
    // Uploads the glyphs rasterised since the last flush.
    void flush() { atlas_.flush(); }

    // FreeType's size metrics: the baseline-to-baseline distance, and the extents above and below
    // the baseline (descender negative).
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    const std::string& path() const { return path_; }

private:
    struct Handle;
    FontFace(std::unique_ptr<Handle> handle, std::string path);
    FontGlyph rasterise(unsigned glyphIndex);

    std::unique_ptr<Handle> handle_;
    std::string path_;
    float lineHeight_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    FontAtlas atlas_;
    // By glyph index: code points the face lacks all share its one missing-glyph box.
    std::unordered_map<unsigned, FontGlyph> glyphs_;
    bool loggedPixelMode_ = false;
};

}  // namespace engine
