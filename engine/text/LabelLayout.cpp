/*
 * Places letters in two passes. The first walks the text once, giving each letter an x from the
 * left edge and a line number, and closes a line at a newline or when the next letter would cross
 * the box width. The finished line widths and the line count then give the layout's size and top
 * edge. The second pass shifts each letter by its line's alignment and sets its baseline, which
 * has to wait because the alignment may depend on the widest line.
 */
#include "engine/text/LabelLayout.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr std::pair<char32_t, char32_t> kCjkRanges[] = {
    {0x2E80, 0x2FDF},    // radicals
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0x3040, 0x30FF},    // hiragana, katakana
    {0x31F0, 0x31FF},    // katakana phonetic extensions
    {0x3400, 0x4DBF},    // ideographs, extension A
    {0x4E00, 0x9FFF},    // unified ideographs
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFF00, 0xFFEF},    // half-width and full-width forms
    {0x20000, 0x3FFFF},  // ideographs, supplementary planes
};

// The ideographic space 0x3000 counts as blank here and also lies in a CJK range, so a line may
// break after it.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r' || c == 0x3000;
}

}  // namespace

bool isCjkCharacter(char32_t c) {
    return std::any_of(std::begin(kCjkRanges), std::end(kCjkRanges),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

LabelLayout layoutText(const std::u32string& text, const std::vector<float>& advances,
                       const LabelLayoutParams& params) {
    // If the two inputs differ in length, only their common prefix is laid out, which keeps every
    // index below valid in both.
    const std::size_t count = std::min(text.size(), advances.size());
    const float maxWidth = params.box.width;
    const bool wraps = maxWidth > 0;
    LabelLayout layout;
    layout.lineHeight = params.lineHeight;
    layout.pens.resize(count);
    layout.lines.resize(count);

    std::vector<float> lineWidths;
    std::size_t start = 0;
    float x = 0;
    std::size_t breakAt = 0;  // where the next line would start; only meaningful past `start`
    auto place = [&](std::size_t i) {
        layout.pens[i].x = x;
        layout.lines[i] = static_cast<int>(lineWidths.size());
        x += advances[i];
    };
    // Closes the letters from `start` up to `end`, which must already be placed. The width is the
    // right edge of the furthest non-blank letter, so a line of blanks alone has width 0.
    auto finishLine = [&](std::size_t end) {
        float width = 0;
        for (std::size_t k = start; k < end; ++k) {
            if (!isBlank(text[k])) width = std::max(width, layout.pens[k].x + advances[k]);
        }
        lineWidths.push_back(width);
        start = end;
        x = 0;
        breakAt = 0;
    };

    for (std::size_t i = 0; i < count; ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            // The newline gets a pen on the line it ends, so pens and lines keep one entry per
            // letter.
            place(i);
            finishLine(i + 1);
            continue;
        }
        // With width 50, advances of 10 and "ab cdefg", 'e' would end at 60: the line is cut after
        // the space with width 20, 'c' and 'd' are placed again at 0 and 10, and 'e' lands at 20.
        // It loops because the moved letters plus this one may still not fit; then the cut falls
        // at `i`. `i > start` ends the loop, so a letter wider than the box gets a line of its
        // own.
        while (wraps && c != U' ' && i > start && x + advances[i] > maxWidth) {
            const std::size_t cut = breakAt > start ? breakAt : i;
            finishLine(cut);
            for (std::size_t k = cut; k < i; ++k)
                place(k);
        }
        place(i);
        if (c == U' ' || isCjkCharacter(c)) breakAt = i + 1;
    }
    // A text ending in '\n' has an empty last line; an empty text has none.
    if (count > 0) finishLine(count);

    const float widest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    const float textHeight = static_cast<float>(lineWidths.size()) * params.lineHeight;
    layout.lineCount = static_cast<int>(lineWidths.size());
    layout.size = {maxWidth > 0 ? maxWidth : widest, params.box.height > 0 ? params.box.height : textHeight};
    // For a height of 100 and two lines of 20, the top is 100, 70 or 40 in the order of the cases.
    switch (params.vAlignment) {
        case TextVAlignment::TOP:
            layout.top = layout.size.height;
            break;
        case TextVAlignment::CENTER:
            layout.top = (layout.size.height + textHeight) / 2;
            break;
        case TextVAlignment::BOTTOM:
            layout.top = textHeight;
            break;
    }

    const float glyphHeight = params.ascender - params.descender;
    // A line height of 20, ascender 12 and descender -4 leave 2 above and below the glyphs, so the
    // baseline lies 14 under the line's top.
    const float baselineBelowTop = (params.lineHeight - glyphHeight) / 2 + params.ascender;
    for (std::size_t i = 0; i < count; ++i) {
        const float lineWidth = lineWidths[static_cast<std::size_t>(layout.lines[i])];
        float shift = 0;
        // A line wider than the box gets a negative shift and sticks out on the left.
        if (params.hAlignment == TextHAlignment::CENTER) shift = (layout.size.width - lineWidth) / 2;
        if (params.hAlignment == TextHAlignment::RIGHT) shift = layout.size.width - lineWidth;
        layout.pens[i].x += shift;
        layout.pens[i].y =
            layout.top - static_cast<float>(layout.lines[i]) * params.lineHeight - baselineBelowTop;
    }
    return layout;
}

}  // namespace engine
