/*
 * Loads and saves game values through DataManager and replaces unusable ones as they load.
 * Counters are kept as decimal text and parsed back with strtoll. The counter, amount and range
 * loaders correct only what they return and leave the store alone, so their log line comes back at
 * each load; a negative tutorial status is also overwritten in the store.
 */
#include "game/services/StoredValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "game/services/DataManager.h"

namespace {

constexpr const char* kTutorialStatusKey = "DATA_SAVE_TUTORIAL_STATUS";

std::string counterText(int64_t value) {
    return engine::formatString("%lld", static_cast<long long>(value));
}

}  // namespace

int64_t loadStoredCounter(const std::string& key, int64_t defaultValue, int64_t unreadable) {
    // The default goes in as text too, so a missing entry takes the same parsing path as a stored
    // one.
    std::string text = DataManager::getInstance()->loadData(key, counterText(defaultValue));
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise be
    // taken for this call's.
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    // No digits were consumed, as with "abc" or an empty text. "12abc" passes and gives 12, since
    // what follows the number is not looked at.
    if (end == start) {
        engine::log("store: the text stored under %s is not a number; it loads as %lld", key.c_str(),
                    static_cast<long long>(unreadable));
        return unreadable;
    }
    // strtoll has already returned the nearest limit here, so value needs no correction.
    if (errno == ERANGE) {
        engine::log("store: the number stored under %s does not fit 64 bits; it loads as %lld", key.c_str(),
                    value);
    }
    return value;
}

void saveStoredCounter(const std::string& key, int64_t value) {
    DataManager::getInstance()->saveData(key, counterText(value));
}

int64_t loadStoredAmount(const std::string& key) {
    const int64_t value = loadStoredCounter(key, 0);
    if (value >= 0) return value;
    engine::log("store: %s is stored as %lld, below 0; it loads as 0", key.c_str(),
                static_cast<long long>(value));
    return 0;
}

int32_t loadStoredInRange(const std::string& key, int32_t defaultValue, int32_t low, int32_t high) {
    const int32_t value = DataManager::getInstance()->loadData(key, defaultValue);
    if (value >= low && value <= high) return value;
    // With bounds 0 and 9, a stored 12 loads as 9 and a stored -3 as 0. low must not exceed high,
    // or clamp is undefined.
    const int32_t kept = std::clamp(value, low, high);
    engine::log("store: %s is stored as %d, outside %d..%d; it loads as %d", key.c_str(), value, low, high,
                kept);
    return kept;
}

// Base "HP" with index 3 gives "HP_[3]". Entries already saved are found by this exact text, so
// changing the format would lose them.
std::string indexedKey(const char* base, int index) {
    return engine::formatString("%s_[%d]", base, index);
}

std::string indexedKey(const char* base, int index, int second) {
    return engine::formatString("%s_[%d]_[%d]", base, index, second);
}

int tutorialStatus() {
    const int status = DataManager::getInstance()->loadData(kTutorialStatusKey, 0);
    if (status >= 0) return status;
    // Only a damaged store holds one. Read as it is, it would leave the game without its menu and
    // log every frame; a player with a store has most likely played, so the tutorial counts as
    // over, and the repair is stored so that it is said once.
    engine::log("tutorial: the stored status %d is not a step; the tutorial counts as over", status);
    saveTutorialStatus(TutorialStatus::Finished);
    return TutorialStatus::Finished;
}

void saveTutorialStatus(int status) {
    DataManager::getInstance()->saveData(kTutorialStatusKey, status);
}
