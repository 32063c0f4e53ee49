/*
 * Turns the XML table into the numbers the idle score works with, and answers an item's production
 * and price ratio for a given level. readData takes the shared values first, then copies some of
 * them into each accepted item row before the row's own values go over them. Prices, price ratios
 * and hours are corrected right after they are read, so the score's arithmetic can rely on their
 * ranges. A corrected value is logged and loading goes on.
 */
#include "game/services/TrillionRes.h"

#include <tinyxml2.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "game/common/Int64Math.h"

namespace {

using tinyxml2::XMLElement;

// A null parent gives null, so lookups can be chained without a test at each step.
const XMLElement* child(const XMLElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

// The file can be replaced: a value past what the module can work with loads as the nearest one it
// can, with a line naming it.
template <typename T>
T withinRange(T value, T low, T high, const std::string& name) {
    // Both bounds are allowed values. With a range from 0 up, -3 loads as 0.
    if (value >= low && value <= high) return value;
    const T nearest = value < low ? low : high;
    engine::log("tables: %s gives %s %lld, outside %lld..%lld; it loads as %lld", TrillionRes::kFile,
                name.c_str(), static_cast<long long>(value), static_cast<long long>(low),
                static_cast<long long>(high), static_cast<long long>(nearest));
    return nearest;
}

// A price below 0 would pay the player for buying.
template <typename T>
void noNegativePrices(T* prices, int count, const char* name, const std::string& where = "") {
    for (int i = 0; i < count; ++i) {
        if (prices[i] >= 0) continue;
        // T is named because the plain 0 is an int and would clash with a 64-bit price in
        // deduction. The upper bound is the type's own, so only the lower one can act.
        prices[i] = withinRange<T>(prices[i], 0, std::numeric_limits<T>::max(),
                                   engine::formatString("%s%s[%d]", where.c_str(), name, i));
    }
}

// A ratio below 0 would turn prices negative; one that is no number at all loads as 0 too.
void noNegativeRatios(float* ratios, int count, const std::string& where) {
    for (int i = 0; i < count; ++i) {
        // Written as >= 0 so that NaN, which fails every comparison, falls through to the
        // correction. withinRange would not do: neither of its tests holds for NaN, and it would
        // pick the upper bound.
        if (ratios[i] >= 0) continue;
        engine::log("tables: %s gives %sIncCostRatio[%d] %g, not a ratio of 0 or more; it loads as 0",
                    TrillionRes::kFile, where.c_str(), i, static_cast<double>(ratios[i]));
        ratios[i] = 0;
    }
}

// Hours of time away: none below 0, and at most a year, so the credit of one launch (an hour a
// step) stays a few thousand steps.
int64_t sleepSeconds(int64_t hours, const char* name) {
    // The hours are limited before the multiplication, so the seconds cannot overflow: 10 hours
    // give 36000.
    return withinRange<int64_t>(hours, 0, TrillionRes::kMostSleepHours, name) * 3600;
}

}  // namespace

// The bonus counts full tens of levels: level 25 with an amount of 4 and a bonus of 30 gives 100 +
// 2 * 30 = 160, and level 9 gets no bonus.
int64_t TrillionItemInfo::getProduceRate(int32_t level) const {
    return addSaturating(multiplySaturating(level, produceAmount),
                         multiplySaturating(level / 10, produceAmountLv10Bonus));
}

// The boundary level still uses the first ratio: with incCostLevel[0] at 10, level 10 takes
// incCostRatio[0] and level 11 takes incCostRatio[1].
float TrillionItemInfo::getIncCostRatio(int32_t level) const {
    return level <= incCostLevel[0] ? incCostRatio[0] : incCostRatio[1];
}

// Every item has a row from the start, so the entries can be dereferenced even before a table is
// read.
TrillionRes::TrillionRes() {
    for (auto& row : itemInfos)
        row = std::make_unique<TrillionItemInfo>();
}

void TrillionRes::readData(const XMLElement* root) {
    // Shared by the item rows as starting values; they are not kept in the table itself.
    int32_t unlockLevels[3] = {};
    int32_t incCostLevels[2] = {};
    float incCostRatios[2] = {};
    getXMLintArray(child(root, "ItemUpgradeBonus"), itemUpgradeBonus, 3);
    getXMLintArray(child(root, "ItemUpgradeUnlockLevel"), unlockLevels, 3);
    getXMLintArray(child(root, "IncCostLevel"), incCostLevels, 2);
    getXMLfloatArray(child(root, "IncCostRatio"), incCostRatios, 2);
    noNegativeRatios(incCostRatios, 2, "");

    // Entry i of the tap lists belongs to tap level i + 1.
    getXMLlonglongArray(child(root, "TapScore"), tapScore, kTapLevels);
    getXMLlonglongArray(child(root, "TapCost"), tapCost, kTapLevels);
    noNegativePrices(tapCost, kTapLevels, "TapCost");
    getXMLlonglongArray(child(root, "TapUpgradeUnlockCount"), tapUpgradeUnlockCount, kTapLevels);
    getXMLlonglongArray(child(root, "TapProduceAmount"), tapProduceAmount, kTapLevels);
    baseProduceAmount = getXMLLongLongValue(root, "BaseProduceAmount");
    maxSleepSeconds = sleepSeconds(getXMLLongLongValue(root, "MaxSleepHour"), "MaxSleepHour");
    sleepFirstSeconds = sleepSeconds(getXMLLongLongValue(root, "SleepFirstHour"), "SleepFirstHour");
    // A divisor below 0 would credit a time away below 0; 0 credits only the first hours.
    sleepRatio = static_cast<int32_t>(
        withinRange<int64_t>(getXMLLongLongValue(root, "SleepRatio"), 0, INT32_MAX, "SleepRatio"));
    // A length of 0 or less, or a ratio of 1 or less, means no fever bonus in processAddScore.
    feverSecond = getXMLLongLongValue(root, "FeverSecond");
    feverRatio = getXMLfloatValue(root, "FeverRatio");

    // Fresh rows keep a second read from inheriting values such as hasCustomIncCost. An item
    // without a row in the file keeps the default one.
    for (auto& row : itemInfos)
        row = std::make_unique<TrillionItemInfo>();
    const XMLElement* items = child(root, "ItemArray");
    // Takes every child element whatever its tag; the Id alone decides where it goes.
    for (const XMLElement* item = items ? items->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        int64_t id = getXMLLongLongValue(item, "Id");
        if (id < 1 || id > kItems) {
            engine::log("tables: an item row with Id %lld is not one of 1..%d; it is skipped",
                        static_cast<long long>(id), kItems);
            continue;
        }
        // Ids count from 1 and items from 0, so Id 3 fills entry 2. A repeated Id writes into the
        // same entry.
        TrillionItemInfo& row = *itemInfos[static_cast<std::size_t>(id - 1)];
        const std::string where = engine::formatString("item %lld's ", static_cast<long long>(id));
        // Must come before the row's own lists are read, or the shared values would overwrite
        // them.
        std::copy(unlockLevels, unlockLevels + 3, row.itemUpgradeUnlockLevel);
        std::copy(incCostLevels, incCostLevels + 2, row.incCostLevel);
        std::copy(incCostRatios, incCostRatios + 2, row.incCostRatio);
        row.produceAmount = getXMLLongLongValue(item, "ProduceAmount");
        row.produceAmountLv10Bonus = getXMLLongLongValue(item, "ProduceAmountLv10Bonus");
        row.baseCost =
            withinRange<int64_t>(getXMLLongLongValue(item, "BaseCost"), 0, INT64_MAX, where + "BaseCost");
        getXMLintArray(child(item, "ItemUpgradeCost"), row.itemUpgradeCost, 3);
        noNegativePrices(row.itemUpgradeCost, 3, "ItemUpgradeCost", where);
        getXMLintArray(child(item, "ItemUpgradeUnlockLevel"), row.itemUpgradeUnlockLevel, 3);
        getXMLintArray(child(item, "IncCostLevel"), row.incCostLevel, 2);
        // Without its own list the row keeps the shared ratios, which were already corrected
        // above.
        if (const XMLElement* ratios = child(item, "IncCostRatio")) {
            getXMLfloatArray(ratios, row.incCostRatio, 2);
            noNegativeRatios(row.incCostRatio, 2, where);
        }
        if (const XMLElement* custom = child(item, "CustomIncCost")) {
            // Switches getBuyItemCost from multiplying the price to adding these increments. Its
            // limit of 20 steps must match the count read here.
            row.hasCustomIncCost = true;
            getXMLlonglongArray(custom, row.customIncCost, 20);
            noNegativePrices(row.customIncCost, 20, "CustomIncCost", where);
        }
    }
}
