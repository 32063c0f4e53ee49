/*
 * Does arithmetic on numbers split into limbs, passing carries and borrows from the lowest limb up
 * and comparing from the highest down. The base comes from one static unit type shared by all
 * numbers. Changing that type does not convert limbs already held, so it has to be set before
 * numbers are built. Addition and subtraction are exact within the limbs, while multiplying and
 * dividing go through float. Operators build their result in a new number, so an operand may also
 * be the target.
 */
#include "game/services/TrillionNumber.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "game/common/Int64Math.h"
#include "game/common/LeadingNumber.h"

namespace {

// The first index is the unit type and the second the limb. The lowest limb has an empty unit, as
// it counts ones.
constexpr const char* kUnits[2][TrillionNumber::kLimbs] = {
    {"",  "K", "M", "B", "T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
     "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "aa"},
    {"",   "万", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極", "恒", "河", "沙",
     "阿", "憎", "祇", "那", "由", "多", "不", "可", "思", "議", "天", "鐚", "攀", "彝", "營", "恵"},
};

}  // namespace

void TrillionNumber::setUnitType(UnitSeparatorType type) {
    // A value other than the two known types falls back to thousands, which keeps the type a valid
    // index into kUnits and kUnitSeparators.
    _unitSeparatorType = type == kUnitSeparatorTenThousand ? type : kUnitSeparatorThousand;
}

int32_t TrillionNumber::base() {
    return kUnitSeparators[_unitSeparatorType];
}

// Peels off the lowest group with each division: in base 1000, 1234567 becomes limbs 567, 234, 1.
// An int64 has at most 19 digits, so it fills at most 7 limbs.
TrillionNumber::TrillionNumber(int64_t value) {
    if (value < 0) return;
    const int64_t b = base();
    for (int i = 0; i < kLimbs && value > 0; ++i) {
        limbs_[static_cast<std::size_t>(i)] = static_cast<int32_t>(value % b);
        value /= b;
    }
}

// Cuts the text from the right, so the lowest limb gets a full group: "1234567" in base 1000 is
// read as "567", "234" and "1".
TrillionNumber TrillionNumber::fromText(const std::string& text) {
    TrillionNumber number;
    const int64_t width = base() == 1000 ? 3 : 4;
    const int64_t length = static_cast<int64_t>(text.size());
    for (int i = 0; i < kLimbs; ++i) {
        int64_t end = length - width * i;
        if (end <= 0) break;
        // The leftmost chunk may be shorter than a full group, so its start stops at 0.
        int64_t start = std::max<int64_t>(end - width, 0);
        int64_t limb =
            leadingInt64(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        // A sign or other stray characters may land in a chunk; no limb leaves [0, base).
        number.limbs_[static_cast<std::size_t>(i)] =
            static_cast<int32_t>(std::clamp<int64_t>(limb, 0, base() - 1));
    }
    return number;
}

// Returns a copy, not a reference: in (a = b) += c the addition changes the copy and a stays equal
// to b.
TrillionNumber TrillionNumber::operator=(const TrillionNumber& other) {
    limbs_ = other.limbs_;
    return *this;
}

TrillionNumber TrillionNumber::operator=(int64_t value) {
    return *this = TrillionNumber(value);
}

TrillionNumber TrillionNumber::operator=(const std::string& text) {
    return *this = fromText(text);
}

TrillionNumber TrillionNumber::operator+(const TrillionNumber& other) const {
    TrillionNumber sum;
    const int32_t b = base();
    int32_t carry = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        // Two limbs below the base plus a carry of 1 stay below twice the base, so the carry is 0
        // or 1. In base 1000, 999 + 2 leaves 1 and carries 1.
        int32_t s = limbs_[i] + other.limbs_[i] + carry;
        sum.limbs_[i] = s % b;
        carry = s / b;
    }
    return sum;
}

TrillionNumber TrillionNumber::operator-(const TrillionNumber& other) const {
    TrillionNumber difference;
    // With the smaller number ruled out here, no borrow can be left over after the top limb.
    if (*this < other) return difference;
    const int32_t b = base();
    int32_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        // In base 1000, 1000 - 1 starts with 0 - 1 = -1, which becomes 999 with a borrow; the next
        // limb is 1 - 0 - 1 = 0.
        int32_t d = limbs_[i] - other.limbs_[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        difference.limbs_[i] = d < 0 ? d + b : d;
    }
    return difference;
}

TrillionNumber TrillionNumber::operator+=(const TrillionNumber& other) {
    return *this = *this + other;
}

TrillionNumber TrillionNumber::operator-=(const TrillionNumber& other) {
    return *this = *this - other;
}

// Each limb is the carry from below plus what the next higher limb spills down through a
// fractional factor. In base 1000, 1500 * 1.5 starts with a carry of 750; limb 1 spills 1500 %
// 1000 = 500, so s is 1250, limb 0 becomes 250 and the carry 1 + 1 = 2, giving 2250.
TrillionNumber TrillionNumber::operator*(float factor) const {
    TrillionNumber product;
    if (factor < 0) {
        engine::log("big number: a factor of %g below 0 would make a negative number; the product is 0",
                    static_cast<double>(factor));
        return product;
    }
    const int64_t b = base();
    // The lowest limb has nothing below it, so its own fraction is dropped.
    int64_t carry = truncateToInt64(static_cast<float>(limbs_[0]) * factor);
    for (std::size_t i = 0; i + 1 < kLimbs; ++i) {
        int64_t next = limbs_[i + 1];
        int64_t spill = truncateToInt64(static_cast<float>(next * b) * factor) % b;
        int64_t s = addSaturating(spill, carry);
        product.limbs_[i] = static_cast<int32_t>(s % b);
        carry =
            addSaturating(truncateToInt64(static_cast<float>(next) * factor), (s - product.limbs_[i]) / b);
    }
    // The loop reads one limb ahead and so stops short of the top limb, which takes just the
    // remaining carry.
    product.limbs_[kLimbs - 1] = static_cast<int32_t>(carry % b);
    return product;
}

TrillionNumber TrillionNumber::operator*=(float factor) {
    return *this = *this * factor;
}

// Both numbers are read from the same top limb, so their places line up and the scale cancels out.
// In base 1000, 1500 / 500 compares 1.5e9 with 5e8 and gives 3.
float TrillionNumber::operator/(const TrillionNumber& other) const {
    const int top = std::max(getLargestUnitIndex(), other.getLargestUnitIndex());
    const bool thousands = base() == 1000;
    // Three limbs of thousands or two of ten-thousands already exceed a float's precision; small
    // numbers have fewer to read.
    const int limbs = std::min(thousands ? 3 : 2, top + 1);
    float mine = 0;
    float theirs = 0;
    double scale = thousands ? 1e9 : 1e8;
    for (int j = 0; j < limbs; ++j) {
        mine =
            static_cast<float>(mine + static_cast<double>(limbs_[static_cast<std::size_t>(top - j)]) * scale);
        theirs = static_cast<float>(
            theirs + static_cast<double>(other.limbs_[static_cast<std::size_t>(top - j)]) * scale);
        scale /= base();
    }
    // A number with nothing in the limbs read counts as 0 here, so the quotient is 0 instead of a
    // division by zero.
    if (mine == 0 || theirs == 0) return 0;
    return mine / theirs;
}

int TrillionNumber::compare(const TrillionNumber& other) const {
    for (int i = kLimbs - 1; i >= 0; --i) {
        int32_t a = limbs_[static_cast<std::size_t>(i)];
        int32_t b = other.limbs_[static_cast<std::size_t>(i)];
        // The highest limb that differs decides, which holds because a limb stays below the base.
        if (a != b) return a > b ? 1 : -1;
    }
    return 0;
}

int32_t TrillionNumber::getValue(int index) const {
    return index >= 0 && index < kLimbs ? limbs_[static_cast<std::size_t>(index)] : 0;
}

std::string TrillionNumber::getUnit(int index) {
    return index >= 0 && index < kLimbs ? kUnits[_unitSeparatorType][index] : "";
}

int TrillionNumber::getLargestUnitIndex() const {
    for (int i = kLimbs - 1; i > 0; --i)
        if (limbs_[static_cast<std::size_t>(i)] > 0) return i;
    return 0;
}

std::string TrillionNumber::toString() const {
    const char* padded = base() == 1000 ? "%03d" : "%04d";
    std::string text;
    for (int i = kLimbs - 1; i >= 0; --i) {
        int32_t limb = limbs_[static_cast<std::size_t>(i)];
        // Zero limbs are skipped only until the first digit is written. Later ones need their
        // padding: limbs 1 and 5 in base 1000 give 1005, not 15.
        if (text.empty() && limb == 0) continue;
        text += engine::formatString(text.empty() ? "%d" : padded, limb);
    }
    return text.empty() ? "0" : text;
}

std::string TrillionNumber::toStringWithUnit(int maxGroups) const {
    std::string text;
    int groups = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        int32_t limb = limbs_[static_cast<std::size_t>(i)];
        // Zero groups are left out and not counted: 1000005 in base 1000 reads 1M5 and counts as
        // two groups.
        if (limb == 0) continue;
        text = engine::formatString("%s%d%s", text.c_str(), limb, getUnit(i).c_str());
        // Lower groups are cut off, not rounded: 1M999K with one group gives 1M. The test follows
        // the append, so a limit of 0 still shows one group.
        if (++groups >= maxGroups) return text;
    }
    return text.empty() ? "0" : text;
}
