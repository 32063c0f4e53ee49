#pragma once

#include <array>
#include <cstdint>
#include <string>

enum UnitSeparatorType : int32_t { kUnitSeparatorThousand = 0, kUnitSeparatorTenThousand = 1 };

// A non-negative big number for idle scores past the 64-bit range: 32 limbs, least significant
// first, in base 1000 or 10000 for every number at once (the unit type), each limb in [0, base).
// Its texts name each group of digits by a unit: 1M234K, or 1234万5678 with the ten-thousands.
// Results past the 32nd limb are dropped; a subtraction below zero gives 0.
class TrillionNumber {
public:
    static constexpr int kLimbs = 32;
    static constexpr int32_t kUnitSeparators[2] = {1000, 10000};

    static void init(UnitSeparatorType type) { setUnitType(type); }
    static void setUnitType(UnitSeparatorType type);
    static UnitSeparatorType getUnitType() { return _unitSeparatorType; }

    TrillionNumber() = default;
    TrillionNumber(const TrillionNumber& other) = default;
    // A negative value gives 0.
    TrillionNumber(int64_t value);  // NOLINT: numbers mix with int64 as the operators do
    // Decimal digits, a limb's worth at a time from the right, each read by the C library's rules.
    static TrillionNumber fromText(const std::string& text);

    TrillionNumber operator=(const TrillionNumber& other);
    TrillionNumber operator=(int64_t value);
    TrillionNumber operator=(const std::string& text);

    TrillionNumber operator+(const TrillionNumber& other) const;
    TrillionNumber operator-(const TrillionNumber& other) const;
    TrillionNumber operator+=(const TrillionNumber& other);
    TrillionNumber operator-=(const TrillionNumber& other);
    // An approximation that keeps one limb of the fractional spill; products stop at each limb's
    // conversion limits.
    TrillionNumber operator*(float factor) const;
    TrillionNumber operator*=(float factor);
    // The approximate quotient from the top limbs of both; 0 when either is 0.
    float operator/(const TrillionNumber& other) const;

    bool operator>(const TrillionNumber& other) const { return compare(other) > 0; }
    bool operator>=(const TrillionNumber& other) const { return compare(other) >= 0; }
    bool operator<(const TrillionNumber& other) const { return compare(other) < 0; }
    bool operator<=(const TrillionNumber& other) const { return compare(other) <= 0; }
    bool operator==(const TrillionNumber& other) const { return compare(other) == 0; }
    bool operator!=(const TrillionNumber& other) const { return compare(other) != 0; }

    const std::array<int32_t, kLimbs>& getValues() const { return limbs_; }
    // Out of 0..31: 0 and the empty unit.
    int32_t getValue(int index) const;
    static std::string getUnit(int index);
    // The highest limb above 0; 0 for the number 0.
    int getLargestUnitIndex() const;
    std::string toString() const;
    // The groups above 0, highest first, each with its unit, at most maxGroups of them (at least one).
    std::string toStringWithUnit(int maxGroups) const;

private:
    static int32_t base();
    int compare(const TrillionNumber& other) const;

    static inline UnitSeparatorType _unitSeparatorType = kUnitSeparatorThousand;
    std::array<int32_t, kLimbs> limbs_{};
};
