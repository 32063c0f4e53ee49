#include "game/common/NumberText.h"

std::string groupedNumberText(int64_t value) {
    return groupedNumberText(value, ",");
}

std::string groupedNumberText(int64_t value, const std::string& separator) {
    // Through the unsigned magnitude, so the most negative value has digits too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}
