/*
 * Fills the idle-score numbers from parsed XML and computes an item's production and price ratio
 * from its row. Table-wide lists are read first and serve as defaults that a single item row may
 * override. A null root is accepted: single values then become 0, table-wide arrays keep what they
 * held, and the item rows are fresh and zero-filled.
 */
#include "game/services/TrillionRes.h"

#include <tinyxml2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/common/Int64Math.h"

namespace {

using tinyxml2::XMLElement;

// Accepts a null parent, so a lookup below a missing element gives null, which the readers accept.
const XMLElement* child(const XMLElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

// The division drops the remainder: level 25 with amount 2 and bonus 5 gives 50 + 2 * 5 = 60.
int64_t TrillionItemInfo::getProduceRate(int32_t level) const {
    return addSaturating(multiplySaturating(level, produceAmount),
                         multiplySaturating(level / 10, produceAmountLv10Bonus));
}

float TrillionItemInfo::getIncCostRatio(int32_t level) const {
    // The boundary level still uses the first ratio: with incCostLevel[0] at 10, level 10 takes
    // the first and level 11 the second.
    return level <= incCostLevel[0] ? incCostRatio[0] : incCostRatio[1];
}

TrillionRes::TrillionRes() {
    // Rows are made before a file is read, so an index finds a row even if the file is missing and
    // readData never runs.
    for (auto& row : itemInfos)
        row = std::make_unique<TrillionItemInfo>();
}

void TrillionRes::readData(const XMLElement* root) {
    // Defaults for the item rows, held locally because only the rows keep them; a missing list
    // leaves zeros.
    int32_t unlockLevels[3] = {};
    int32_t incCostLevels[2] = {};
    float incCostRatios[2] = {};
    getXMLintArray(child(root, "ItemUpgradeBonus"), itemUpgradeBonus, 3);
    getXMLintArray(child(root, "ItemUpgradeUnlockLevel"), unlockLevels, 3);
    getXMLintArray(child(root, "IncCostLevel"), incCostLevels, 2);
    getXMLfloatArray(child(root, "IncCostRatio"), incCostRatios, 2);

    getXMLlonglongArray(child(root, "TapScore"), tapScore, kTapLevels);
    getXMLlonglongArray(child(root, "TapCost"), tapCost, kTapLevels);
    getXMLlonglongArray(child(root, "TapUpgradeUnlockCount"), tapUpgradeUnlockCount, kTapLevels);
    getXMLlonglongArray(child(root, "TapProduceAmount"), tapProduceAmount, kTapLevels);
    baseProduceAmount = getXMLLongLongValue(root, "BaseProduceAmount");
    maxSleepSeconds = multiplySaturating(getXMLLongLongValue(root, "MaxSleepHour"), 3600);
    sleepFirstSeconds = multiplySaturating(getXMLLongLongValue(root, "SleepFirstHour"), 3600);
    // Clamped before the cast, so a value past 32 bits stops at the limit instead of wrapping.
    sleepRatio = static_cast<int32_t>(
        std::clamp<int64_t>(getXMLLongLongValue(root, "SleepRatio"), INT32_MIN, INT32_MAX));
    feverSecond = getXMLLongLongValue(root, "FeverSecond");
    feverRatio = getXMLfloatValue(root, "FeverRatio");

    // Fresh rows keep a second read from inheriting old values, such as hasCustomIncCost, which is
    // only ever set to true below.
    for (auto& row : itemInfos)
        row = std::make_unique<TrillionItemInfo>();
    const XMLElement* items = child(root, "ItemArray");
    // Walks the child elements whatever their tag is; Id alone decides the row, not the position.
    for (const XMLElement* item = items ? items->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        int64_t id = getXMLLongLongValue(item, "Id");
        if (id < 1 || id > kItems) {
            engine::log("tables: an item row with Id %lld is not one of 1..%d; it is skipped",
                        static_cast<long long>(id), kItems);
            continue;
        }
        TrillionItemInfo& row = *itemInfos[static_cast<std::size_t>(id - 1)];
        // Defaults go in before the row's own lists, and a short list replaces just its leading
        // entries: default 5,10,15 with a row list of 7 gives 7,10,15.
        std::copy(unlockLevels, unlockLevels + 3, row.itemUpgradeUnlockLevel);
        std::copy(incCostLevels, incCostLevels + 2, row.incCostLevel);
        std::copy(incCostRatios, incCostRatios + 2, row.incCostRatio);
        row.produceAmount = getXMLLongLongValue(item, "ProduceAmount");
        row.produceAmountLv10Bonus = getXMLLongLongValue(item, "ProduceAmountLv10Bonus");
        row.baseCost = getXMLLongLongValue(item, "BaseCost");
        getXMLintArray(child(item, "ItemUpgradeCost"), row.itemUpgradeCost, 3);
        getXMLintArray(child(item, "ItemUpgradeUnlockLevel"), row.itemUpgradeUnlockLevel, 3);
        getXMLintArray(child(item, "IncCostLevel"), row.incCostLevel, 2);
        getXMLfloatArray(child(item, "IncCostRatio"), row.incCostRatio, 2);
        // The element's presence alone switches the item to added increments. With fewer than 20
        // values, the rest stay 0.
        if (const XMLElement* custom = child(item, "CustomIncCost")) {
            row.hasCustomIncCost = true;
            getXMLlonglongArray(custom, row.customIncCost, 20);
        }
    }
}
