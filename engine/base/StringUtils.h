#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace engine {

// printf into a std::string of any length.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// Strict UTF-8 <-> UTF-32: overlong forms, surrogates, values past U+10FFFF and truncated sequences
// fail. On failure `out` is left empty.
bool utf8ToUtf32(std::string_view in, std::u32string& out);
bool utf32ToUtf8(std::u32string_view in, std::string& out);

}  // namespace engine
