#include "game/common/LeadingNumber.h"

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Tables and stored texts read the same whatever locale the host process has switched to.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

int32_t leadingInt(const std::string& text) {
    int64_t value = leadingInt64(text);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t leadingInt64(const std::string& text) {
    // strtoll already stops at the limits (and says so in errno, which no caller needs).
    return std::strtoll(text.c_str(), nullptr, 10);
}

float leadingFloat(const std::string& text) {
    double value = strtod_l(text.c_str(), nullptr, cLocale());
    if (std::isnan(value)) return 0;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}
