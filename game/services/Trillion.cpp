/*
 * Runs an idle score: production per second, taps and purchases all go through addScore, which
 * changes the score and stores it on request. init must come first, since the rate and price
 * methods read the table it makes. loadLocalTime must follow before the first save, because
 * saveLocalTime overwrites the stored leaving time, fever and play time with the current ones.
 * From then on process turns each frame into score and saves periodically. The buying methods take
 * a price without testing it, so callers ask the matching can method first.
 */
#include "game/services/Trillion.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "game/common/Int64Math.h"
#include "game/common/NumberText.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/services/TrillionRes.h"

using engine::formatString;

namespace {

// Progress is found again only by these texts; changing one leaves the value stored under the old
// text unread.
constexpr const char* kScoreKey = "TRILLION_KEY_SCORE";
constexpr const char* kMaxScoreKey = "TRILLION_KEY_MAX_SCORE";
constexpr const char* kTapCountKey = "TRILLION_KEY_TAP_COUNT";
constexpr const char* kTapScoreKey = "TRILLION_KEY_TAP_SCORE";
constexpr const char* kTotalTimeKey = "TRILLION_KEY_TOTAL_TIME";
constexpr const char* kLocalTimeKey = "TRILLION_KEY_LOCAL_TIME";
constexpr const char* kFeverTimeKey = "TRILLION_KEY_FEVER_TIME";
constexpr float kSavePeriod = 5;

DataManager& data() {
    return *DataManager::getInstance();
}

std::string tapUpgradeKey(int level) {
    return formatString("TRILLION_KEY_TAP_UPGRADE[%d]", level);
}

std::string itemLevelKey(int id) {
    return formatString("TRILLION_KEY_ITEM_LEVEL[%d]", id);
}

std::string itemUpgradeKey(int id, int k) {
    return formatString("TRILLION_KEY_ITEM_UPGRADE[%d][%d]", id, k);
}

// Tap levels count from 1 while the arrays start at 0, so callers index with level - 1 after this
// check: level 6 is entry 5.
bool isTapLevel(int level, const char* asked) {
    if (level >= 1 && level <= Trillion::kTapLevels) return true;
    engine::log("idle score: %s of tap level %d, which is not one of 1..6", asked, level);
    return false;
}

// Upgrades count from 0, unlike tap levels, so k is the array index itself.
bool isUpgrade(int k, const char* asked) {
    if (k >= 0 && k < 3) return true;
    engine::log("idle score: %s of upgrade %d, which is not one of 0..2", asked, k);
    return false;
}

}  // namespace

// --- one item -------------------------------------------------------------------------------------

void TrillionItem::init(int32_t itemId) {
    id = itemId;
    level = 0;
    for (bool& owned : upgraded)
        owned = false;
}

void TrillionItem::load() {
    std::string key = itemLevelKey(id);
    level = data().loadData(key, 0);
    // A negative level would give a negative production rate. Only the member is corrected here;
    // the stored value stays until the next buy.
    if (level < 0) {
        engine::log("idle score: %s is stored as %d; it loads as 0", key.c_str(), level);
        level = 0;
    }
    for (int k = 0; k < 3; ++k)
        upgraded[k] = data().loadData(itemUpgradeKey(id, k), false);
}

void TrillionItem::buy() {
    // At INT32_MAX the level stays, since one more would overflow a signed int.
    if (level < INT32_MAX) ++level;
    data().saveData(itemLevelKey(id), level);
}

void TrillionItem::upgrade(int32_t k) {
    if (!isUpgrade(k, "a purchase")) return;
    upgraded[k] = true;
    data().saveData(itemUpgradeKey(id, k), true);
}

// --- the module -----------------------------------------------------------------------------------

Trillion::Trillion() = default;
// Defined here because the header only declares TrillionRes, and unique_ptr needs the complete
// type to delete the table.
Trillion::~Trillion() = default;

void Trillion::init() {
    table = std::make_unique<TrillionRes>();
    table->init();
    for (int i = 0; i < kItems; ++i) {
        items[static_cast<std::size_t>(i)] = std::make_unique<TrillionItem>();
        items[static_cast<std::size_t>(i)]->init(i);
        items[static_cast<std::size_t>(i)]->load();
    }
    // Level 1 is owned from the start and has no stored key, which is why load begins at level 2.
    tapUpgraded[0] = true;
    load();
}

void Trillion::load() {
    score = loadStoredCounter(kScoreKey, 0, 0);
    maxScore = loadStoredCounter(kMaxScoreKey, 0, 0);
    for (int level = 2; level <= kTapLevels; ++level)
        tapUpgraded[level - 1] = data().loadData(tapUpgradeKey(level), false);
    tapCount = loadStoredCounter(kTapCountKey, 0, 0);
    tapScoreTotal = loadStoredCounter(kTapScoreKey, 0, 0);
}

// Also null while init has not made the items yet. The result is const, so the buying methods use
// it as a check and change the item through the array.
const TrillionItem* Trillion::item(int index, const char* asked) const {
    if (index >= 0 && index < kItems && items[static_cast<std::size_t>(index)])
        return items[static_cast<std::size_t>(index)].get();
    engine::log("idle score: %s of item %d, which is not one of 0..9", asked, index);
    return nullptr;
}

// --- production -----------------------------------------------------------------------------------

int Trillion::getTapLevel() const {
    // Searches from the top, so gaps do not matter: with levels 1 and 4 owned the result is 4.
    for (int j = kTapLevels - 1; j >= 1; --j)
        if (tapUpgraded[j]) return j + 1;
    return 1;
}

// Bonuses replace one another and do not multiply together: a rate of 50 with upgrade 0 worth 2
// and upgrade 1 worth 5, both owned, gives 250, not 500.
int64_t Trillion::getItemProduceRate(int index) const {
    const TrillionItem* it = item(index, "the rate");
    if (!it) return 0;
    int64_t rate = table->itemInfos[static_cast<std::size_t>(index)]->getProduceRate(it->level);
    // Only the highest upgrade owned counts.
    for (int k = 2; k >= 0; --k)
        if (it->upgraded[k]) return multiplySaturating(rate, table->itemUpgradeBonus[k]);
    return rate;
}

// Fever is left out here; processAddScore and the display apply it on top.
int64_t Trillion::getTotalProduceRate() const {
    int64_t rate = addSaturating(table->baseProduceAmount, table->tapProduceAmount[getTapLevel() - 1]);
    for (int i = 0; i < kItems; ++i)
        rate = addSaturating(rate, getItemProduceRate(i));
    return rate;
}

void Trillion::processAddScore(float seconds) {
    int64_t rate = getTotalProduceRate();
    double produced = static_cast<double>(seconds) * static_cast<double>(rate);
    if (table->feverRatio > 1 && table->feverSecond > 0 && feverTime > 0) {
        // Only the part of the frame still under fever earns the bonus, and produced already holds
        // the plain share, so ratio - 1 is added: at rate 100, a 1 s frame with 0.25 s left and a
        // ratio of 3 gives 100 + 2 * 25 = 150.
        double feverPart = seconds < feverTime ? produced : static_cast<double>(rate) * feverTime;
        // Must follow feverPart, which needs the time left at the start of the frame. The result
        // may fall below 0, which counts as no fever.
        feverTime -= seconds;
        produced += (table->feverRatio - 1) * feverPart;
    }
    double whole = std::floor(produced);
    // The carry joins the fraction and not the whole, where a large double would round it away.
    // The sum stays below 2, so it adds one point at most: 2.75 with a carry of 0.5 adds 2 + 1 and
    // carries 0.25.
    double fraction = (produced - whole) + scoreCarry;
    scoreCarry = fraction - std::floor(fraction);
    addScore(addSaturating(truncateToInt64(whole), truncateToInt64(std::floor(fraction))), false);
}

// A negative amount is a payment and leaves maxScore alone, which sums the gains: earning 100,
// paying 60 and earning 10 gives a score of 50 and a maxScore of 110. The score has no floor at 0
// here.
void Trillion::addScore(int64_t amount, bool store) {
    score = addSaturating(score, amount);
    if (amount > 0) maxScore = addSaturating(maxScore, amount);
    if (!store) return;
    saveStoredCounter(kScoreKey, score);
    saveStoredCounter(kMaxScoreKey, maxScore);
}

// --- the time away --------------------------------------------------------------------------------

int64_t Trillion::loadLocalTime() {
    localTime = loadStoredCounter(kLocalTimeKey, 0, 0);
    feverTime = data().loadData(kFeverTimeKey, 0.0f);
    // An infinite fever would never run down, as infinity less a frame is still infinity.
    if (!std::isfinite(feverTime)) {
        engine::log("idle score: %s is not a finite time; it loads as 0", kFeverTimeKey);
        feverTime = 0;
    }
    totalTime = loadStoredCounter(kTotalTimeKey, 0, 0);
    // Without a stored leaving time the whole epoch count would pass for time away and earn the
    // full cap. The test comes after the three loads, so fever and play time are set either way.
    if (localTime == 0) return 0;

    int64_t away = subtractSaturating(engine::Clock::now(), localTime);
    away = std::min(away, table->maxSleepSeconds);
    // A clock set back since the last save gives a negative difference, which counts as no time
    // away.
    away = std::max<int64_t>(away, 0);
    int64_t first = table->sleepFirstSeconds;
    int32_t ratio = table->sleepRatio;
    // A ratio of 0 credits nothing past the first hours.
    auto divided = [ratio](int64_t seconds) { return ratio == 0 ? 0 : seconds / ratio; };
    if (first == 0) return divided(away);
    // With 7200 first seconds and a ratio of 2, 10800 seconds away credit 7200 + 3600 / 2 = 9000.
    if (away > first) return first + divided(away - first);
    return away;
}

void Trillion::save() {
    saveStoredCounter(kTapCountKey, tapCount);
    saveStoredCounter(kTapScoreKey, tapScoreTotal);
    // Adding 0 changes neither score but writes both.
    addScore(0, true);
    saveLocalTime();
}

// Only the store gets the new time; the member localTime keeps what loadLocalTime read.
void Trillion::saveLocalTime() {
    // 64 bits under the key an int once held: the same text, and no wrap in 2038.
    saveStoredCounter(kLocalTimeKey, engine::Clock::now());
    data().saveData(kFeverTimeKey, feverTime);
    saveStoredCounter(kTotalTimeKey, totalTime);
}

// --- taps, items, fever ---------------------------------------------------------------------------

void Trillion::tap() {
    int64_t amount = table->tapScore[getTapLevel() - 1];
    addScore(amount, false);
    tapCount = addSaturating(tapCount, 1);
    tapScoreTotal = addSaturating(tapScoreTotal, amount);
    // The taps between two tens stay in memory until the next save.
    if (tapCount % 10 == 0) save();
}

// Owning the level below is not required, so a level can be bought over a gap once its tap count
// is reached.
bool Trillion::canUpgradeTap(int level) const {
    if (!isTapLevel(level, "the price")) return false;
    if (tapUpgraded[level - 1] || tapCount < table->tapUpgradeUnlockCount[level - 1]) return false;
    return score >= table->tapCost[level - 1];
}

// Tests neither ownership, tap count nor score, so canUpgradeTap must have agreed before.
void Trillion::upgradeTap(int level) {
    if (!isTapLevel(level, "a purchase")) return;
    // Table prices load as 0 or more, so the negation cannot overflow.
    addScore(-table->tapCost[level - 1], true);
    tapUpgraded[level - 1] = true;
    data().saveData(tapUpgradeKey(level), true);
}

int64_t Trillion::getBuyItemCost(int index) const {
    const TrillionItem* it = item(index, "the price");
    if (!it) return 0;
    const TrillionItemInfo& row = *table->itemInfos[static_cast<std::size_t>(index)];
    // Starts with the price of level 1 and walks up: step s turns the price of level s + 1 into
    // that of level s + 2, hence the level passed for the ratio.
    int64_t cost = row.baseCost;
    double step = 0;
    int64_t inc = 0;
    for (int32_t s = 0; s < it->level; ++s) {
        if (!row.hasCustomIncCost) {
            // Each step truncates, so a power of the ratio would give other prices: 5 at a ratio
            // of 1.5 becomes 7, then 10, while 5 * 2.25 is 11.
            int64_t next = truncateToInt64(static_cast<float>(cost) * row.getIncCostRatio(s + 2));
            // A price that no step changes any more (0, or stopped at a limit) stays.
            if (next == cost) break;
            cost = next;
        } else if (s < 20) {
            // The table lists amounts to add, not prices: a base of 100 with 10 and 25 gives 110,
            // then 135. step keeps the last difference for the levels past the list.
            int64_t previous = inc;
            inc = row.customIncCost[s];
            cost = addSaturating(cost, inc);
            step = static_cast<double>(inc) - static_cast<double>(previous);
        } else {
            // Past the list the ratio scales the difference between increments: after 80 and 100
            // the step is 20, and a ratio of 1.5 makes it 30, then 45, for increments of 130 and
            // 175.
            step *= row.getIncCostRatio(s + 2);
            inc = truncateToInt64(static_cast<double>(inc) + step);
            cost = addSaturating(cost, inc);
            // The increments no longer change: the rest of the levels add the same each.
            if (step == 0) {
                // At level 30 with s at 20, nine steps remain, so inc is added nine times at once.
                cost = addSaturating(cost, multiplySaturating(inc, it->level - s - 1));
                break;
            }
        }
        if (cost == INT64_MAX) break;
    }
    // Increments that fall past the first twenty can take the price below 0, which would pay the
    // player for buying.
    return std::max<int64_t>(cost, 0);
}

// A bad index must fail at the item test, because its price of 0 would pass as affordable.
bool Trillion::canBuyItem(int index) const {
    return item(index, "the purchase") && score >= getBuyItemCost(index);
}

void Trillion::buyItem(int index) {
    if (!item(index, "a purchase")) return;
    // Paid before buy, which raises the level that the price is worked out from.
    addScore(-getBuyItemCost(index), true);
    items[static_cast<std::size_t>(index)]->buy();
}

bool Trillion::canUpgradeItem(int index, int k) const {
    const TrillionItem* it = item(index, "an upgrade");
    if (!it || !isUpgrade(k, "the price")) return false;
    const TrillionItemInfo& row = *table->itemInfos[static_cast<std::size_t>(index)];
    if (it->level < row.itemUpgradeUnlockLevel[k] || it->upgraded[k]) return false;
    return score >= row.itemUpgradeCost[k];
}

// Leaves ownership, level and score to canUpgradeItem, and pays before the upgrade is marked.
void Trillion::upgradeItem(int index, int k) {
    if (!item(index, "an upgrade") || !isUpgrade(k, "a purchase")) return;
    addScore(-int64_t{table->itemInfos[static_cast<std::size_t>(index)]->itemUpgradeCost[k]}, true);
    items[static_cast<std::size_t>(index)]->upgrade(k);
}

// A running fever starts over at full length and is not extended. The save at once puts it in the
// store.
void Trillion::enableFever() {
    feverTime = static_cast<float>(table->feverSecond);
    save();
}

void Trillion::process(float seconds) {
    processAddScore(seconds);
    saveCountdown -= seconds;
    playTimeFraction += seconds;
    // Whole seconds move to totalTime and the rest waits: three frames of 0.4 s make 1.2, which
    // adds 1 and leaves about 0.2.
    float whole = std::floor(playTimeFraction);
    if (whole >= 1) {
        totalTime = addSaturating(totalTime, truncateToInt64(whole));
        playTimeFraction -= whole;
    }
    // The countdown starts at 0, so the first frame that takes time saves. Coming last, the save
    // includes this frame's score and play time.
    if (saveCountdown < 0) {
        save();
        saveCountdown = kSavePeriod;
    }
}

// --- texts ----------------------------------------------------------------------------------------

std::string Trillion::getNumStringWithSymbol(int64_t value, const std::string& separator) {
    return groupedNumberText(value, separator);
}

std::string Trillion::getScoreDisplay() const {
    return getNumStringWithSymbol(score, ",");
}

std::string Trillion::getProduceRateDisplay(int64_t rate) const {
    return getNumStringWithSymbol(rate, ",");
}

std::string Trillion::getTotalProduceRateDisplay() const {
    int64_t rate = getTotalProduceRate();
    // The float product is approximate for large rates; it is only shown, never added to the
    // score.
    if (feverTime > 0) rate = truncateToInt64(static_cast<float>(rate) * table->feverRatio);
    return getProduceRateDisplay(rate);
}

std::string Trillion::getTapScoreDisplay(int level) const {
    if (!isTapLevel(level, "the text")) return "0";
    return getProduceRateDisplay(table->tapScore[level - 1]);
}

std::string Trillion::getTimeString(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    // 3725 gives 1:02:05 and 90000 gives 25:00:00.
    return formatString("%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}
