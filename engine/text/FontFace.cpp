/*
 * Opens font files through FreeType and turns glyphs into atlas slots with metrics in pixels.
 * load() tries a process-wide cache before opening a file, and sets the size before the
 * constructor reads the line metrics that depend on it. glyph() maps a code point to a glyph index
 * and has rasterise() add the bitmap to the face's atlas on the first request; flush() must follow
 * before new ink is drawn.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

struct FontFace::Handle {
    FT_Face face = nullptr;
    ~Handle() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Never shut down: a face held by a label may outlive every purge and die during static
// destruction, and it needs its library until then.
FT_Library library() {
    // Initialised once; a failed start is remembered as null, so it is logged once and load()
    // returns null from then on.
    static FT_Library instance = [] {
        FT_Library made = nullptr;
        if (FT_Error error = FT_Init_FreeType(&made)) {
            log("FreeType cannot start (error %d); text draws nothing", error);
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return instance;
}

struct FaceCache {
    std::map<std::string, std::shared_ptr<FontFace>> faces;
    std::set<std::string> unreadable;
};

// Left alive at exit on purpose, for the same reason as the library.
FaceCache& cache() {
    static auto* instance = new FaceCache();
    return *instance;
}

// FreeType's 26.6 fixed point counts 64ths of a pixel: 800 becomes 12.5.
float fromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Handle> handle, std::string path)
    : handle_(std::move(handle)), path_(std::move(path)) {
    const FT_Size_Metrics& metrics = handle_->face->size->metrics;
    lineHeight_ = fromFixed(metrics.height);
    ascender_ = fromFixed(metrics.ascender);
    descender_ = fromFixed(metrics.descender);
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load(const std::string& path, int index, float size) {
    if (!(size > 0)) {
        log("font size must be positive, got %g for %s", size, path.c_str());
        return nullptr;
    }
    // Sizes are told apart in 64ths of a pixel, so 12.5 gives 800 and a key ending in @800, and
    // sizes that round alike share one face.
    const long size64 = std::lround(size * 64);
    std::string key = path + '#' + std::to_string(index) + '@' + std::to_string(size64);
    FaceCache& faces = cache();
    if (auto it = faces.faces.find(key); it != faces.faces.end()) return it->second;
    if (faces.unreadable.count(path) || !library()) return nullptr;

    auto handle = std::make_unique<Handle>();
    FT_Error error = FT_New_Face(library(), path.c_str(), index, &handle->face);
    // At 72 dpi a point is a pixel, and width 0 means the same as the height. If this fails, the
    // handle closes the opened face on return.
    if (!error) error = FT_Set_Char_Size(handle->face, 0, size64, 72, 72);
    if (error) {
        log("font file cannot be read: %s (FreeType error %d)", path.c_str(), error);
        faces.unreadable.insert(path);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace(std::move(handle), path));
    faces.faces.emplace(std::move(key), face);
    return face;
}

void FontFace::purgeCache() {
    cache().faces.clear();
    cache().unreadable.clear();
}

bool FontFace::hasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(handle_->face, codePoint) != 0;
}

const FontGlyph& FontFace::glyph(char32_t codePoint) {
    unsigned index = FT_Get_Char_Index(handle_->face, codePoint);
    auto it = glyphs_.find(index);
    // Failed glyphs are stored too, so each is logged once. References into an unordered_map
    // survive later inserts, so the returned one stays good while the face lives.
    if (it == glyphs_.end()) it = glyphs_.emplace(index, rasterise(index)).first;
    return it->second;
}

FontGlyph FontFace::rasterise(unsigned glyphIndex) {
    FontGlyph glyph;
    FT_Face face = handle_->face;
    if (FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) {
        log("glyph %u of %s cannot be drawn (FreeType error %d)", glyphIndex, path_.c_str(), error);
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Set before the ink checks, so a space still moves the pen.
    glyph.advance = fromFixed(slot->advance.x);
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (width == 0 || rows == 0) return glyph;

    // A negative pitch stores the rows bottom-up: start from the top row's bytes either way.
    const uint8_t* top = bitmap.buffer;
    // Ten rows at pitch -8 start 72 bytes in, and adding the pitch then steps down one row.
    if (bitmap.pitch < 0) top += static_cast<std::ptrdiff_t>(rows - 1) * -bitmap.pitch;
    std::vector<uint8_t> expanded;
    int pitch = bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        expanded.resize(static_cast<std::size_t>(width) * rows);
        for (int y = 0; y < rows; ++y) {
            const uint8_t* row = top + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            // One bit per pixel, highest bit first: pixel 10 is bit 0x20 of byte 1.
            for (int x = 0; x < width; ++x)
                expanded[static_cast<std::size_t>(y) * width + x] =
                    (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
        top = expanded.data();
        pitch = width;
    } else if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (!loggedPixelMode_) {
            log("glyphs of %s come in pixel mode %d, which labels cannot draw", path_.c_str(),
                bitmap.pixel_mode);
            loggedPixelMode_ = true;
        }
        return glyph;
    }
    // bitmap_top is the height of the bitmap's top edge above the baseline: 9 with 12 rows puts
    // the bottom edge at -3.
    glyph.ink = Rect{static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - rows),
                     static_cast<float>(width), static_cast<float>(rows)};
    glyph.slot = atlas_.add(width, rows, top, pitch);
    return glyph;
}

}  // namespace engine
