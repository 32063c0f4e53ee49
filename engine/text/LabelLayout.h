#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct LabelLayoutParams {
    float lineHeight = 0;
    // The face's extents about the baseline (descender negative); they are centred in each line.
    float ascender = 0;
    float descender = 0;
    // A positive width wraps the text; a positive height is the content height. Zero measures.
    Size box;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

// Where each letter of a text goes, in the label's space (origin bottom-left, y up).
struct LabelLayout {
    Size size;
    int lineCount = 0;
    float lineHeight = 0;
    // Per letter: the pen on the baseline where the letter starts, and its line.
    std::vector<Vec2> pens;
    std::vector<int> lines;
    // The top edge of the first line; the lines follow it down one line height each.
    float top = 0;

    float lineMiddle(int line) const { return top - (static_cast<float>(line) + 0.5f) * lineHeight; }
};

// Breaks at '\n' always and, inside a box width, after spaces, around CJK characters and, for a
// word that fills a whole line, between any two letters. Trailing spaces hang past the edge and
// count neither for the width nor for alignment.
LabelLayout layoutText(const std::u32string& text, const std::vector<float>& advances,
                       const LabelLayoutParams& params);

// Hiragana, katakana, ideographs, CJK punctuation and full-width forms: text in these may break
// between any two characters.
bool isCjkCharacter(char32_t c);

}  // namespace engine
