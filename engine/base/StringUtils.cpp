/*
 * Formats printf-style text into strings and converts strictly between UTF-8 and UTF-32.
 * formatStringV() prints into a stack buffer, which also measures the text, and prints again only
 * if it did not fit. Both converters build their result aside and move it into `out` at the end,
 * so a failure halfway leaves `out` empty.
 */
#include "engine/base/StringUtils.h"

#include <cstdio>
#include <vector>

namespace engine {

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = formatStringV(format, args);
    va_end(args);
    return result;
}

std::string formatStringV(const char* format, va_list args) {
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first pass gets a copy and args stays whole
    // for the second.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    // The count leaves out the terminator: 255 characters fit in the buffer, 256 do not.
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::string big(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(needed));
    return big;
}

bool utf8ToUtf32(std::string_view in, std::u32string& out) {
    out.clear();
    std::u32string result;
    // A code point takes at least one byte, so this is enough room for the whole result.
    result.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto byte = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t extra;
        if (byte < 0x80) {
            cp = byte;
            extra = 0;
        } else if ((byte & 0xE0) == 0xC0) {
            cp = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            cp = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            cp = byte & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // A three-byte form at index 4 of a 6-byte input needs index 6, and 4 + 2 >= 6 rejects it.
        if (i + extra >= in.size()) return false;  // truncated sequence
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point allowed for each number of extra bytes: C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        result.push_back(cp);
        i += extra + 1;
    }
    out = std::move(result);
    return true;
}

bool utf32ToUtf8(std::u32string_view in, std::string& out) {
    out.clear();
    std::string result;
    result.reserve(in.size());
    for (char32_t cp : in) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x80) {
            result.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // 0x20AC comes here and splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
            result.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
