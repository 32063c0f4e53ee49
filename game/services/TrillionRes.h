#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/services/XmlRes.h"

// One producer item's row of the idle-score table.
struct TrillionItemInfo {
    int64_t produceAmount = 0;
    int64_t produceAmountLv10Bonus = 0;
    int64_t baseCost = 0;
    bool hasCustomIncCost = false;
    int64_t customIncCost[20] = {};
    int32_t incCostLevel[2] = {};
    float incCostRatio[2] = {};
    int32_t itemUpgradeUnlockLevel[3] = {};
    int32_t itemUpgradeCost[3] = {};

    // Per second at that level: the level's amount plus the bonus of every full ten levels.
    int64_t getProduceRate(int32_t level) const;
    // The price ratio of the step to that level: the first up to incCostLevel[0], then the second.
    float getIncCostRatio(int32_t level) const;
};

// The idle-score table, "Trillion/trillion.xml". Missing, every value is 0 and the ten rows exist
// zero-filled. The file can be replaced: a price or a ratio of prices below 0, hours of time away
// outside 0..kMostSleepHours or a SleepRatio below 0 load as the nearest value in range, one log
// line each.
class TrillionRes : public XmlRes {
public:
    static constexpr const char* kFile = "Trillion/trillion.xml";
    static constexpr int kItems = 10;
    static constexpr int kTapLevels = 6;
    // A year: the module credits the time away an hour a step.
    static constexpr int64_t kMostSleepHours = 366 * 24;

    TrillionRes();
    void init() { XmlRes::init(kFile); }
    void readData(const tinyxml2::XMLElement* element) override;

    // Row k is the item whose "Id" is k + 1.
    std::array<std::unique_ptr<TrillionItemInfo>, kItems> itemInfos;
    int64_t baseProduceAmount = 0;
    int32_t itemUpgradeBonus[3] = {};
    int64_t tapScore[kTapLevels] = {};
    int64_t tapCost[kTapLevels] = {};
    int64_t tapUpgradeUnlockCount[kTapLevels] = {};
    int64_t tapProduceAmount[kTapLevels] = {};
    // Seconds: the table gives hours.
    int64_t maxSleepSeconds = 0;
    int64_t sleepFirstSeconds = 0;
    int32_t sleepRatio = 0;
    int64_t feverSecond = 0;
    float feverRatio = 0;
};
