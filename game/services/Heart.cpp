#include "game/services/Heart.h"

#include <algorithm>
#include <cstdint>

#include "game/common/Int64Math.h"
#include "game/services/DataManager.h"
#include "game/services/HeartManager.h"
#include "game/services/Settings.h"
#include "game/services/StoredValues.h"

namespace {

constexpr const char* kCountKey = "HEART_COUNT";

// A count past the maximum is allowed, an overflow is not.
int addedCount(int count, int n) {
    // The sum is made in 64 bits and then clamped, so 2147483647 + 1 stays 2147483647.
    return clampToInt32(static_cast<int64_t>(count) + n);
}

}  // namespace

Heart::Heart() : manager(std::make_unique<HeartManager>()) {
    setServerInform(Settings::origin("time_host", "api.zentravio.example") + "/lanternfold/",
                    "getCurrentTime.php", Settings::get("time_credential", "lanternfold:Rb27Kpx3Wtc9Mzqe"));
}

Heart::~Heart() = default;

void Heart::init(int maxHearts, int secondsPerHeart) {
    maxHeart = maxHearts;
    secondPerHeart = secondsPerHeart;
    loadData();
    saveData();
}

void Heart::loadData() {
    // Only a damaged store holds a count outside 0..the maximum: below 0 it would keep the player
    // without lives for as long as the refill takes to climb back.
    heartCount = loadStoredInRange(kCountKey, maxHeart, 0, std::max(maxHeart, 0));
    int due = manager->getNewHeartsCount(secondPerHeart);
    int status = manager->getStatus();
    if (status == 1) {
        heartCount = maxHeart;
        manager->saveToCurrentTime();
    } else if (status == 0 && due > 0 && heartCount < maxHeart) {
        if (addedCount(heartCount, due) < maxHeart) {
            // The part of a period already gone carries over to the next life.
            addHeart(due, true);
        } else {
            heartCount = maxHeart;
            manager->saveToCurrentTime();
        }
    }
}

void Heart::saveData() {
    DataManager::getInstance()->saveData(kCountKey, heartCount);
}

void Heart::tick() {
    if (manager->getStatus() == 2 || heartCount >= maxHeart) return;
    // Grants one life and moves the base one period per call, so several due lives arrive over
    // successive calls.
    if (manager->getNewHeartsCount(secondPerHeart) > 0) addHeart(1, true);
}

void Heart::addHeart(int n, bool moveTimeBase) {
    // Must run before the count changes, as it tests the sum. When the maximum is reached the base
    // stays put; removeHeart resets it on leaving the full count.
    if (moveTimeBase && addedCount(heartCount, n) < maxHeart) manager->addLastSaveTime(n, secondPerHeart);
    heartCount = addedCount(heartCount, n);
    saveData();
}

bool Heart::removeHeart(int n) {
    if (n <= 0 || n > heartCount) return false;
    // Leaving a full count starts the regeneration from now, not from when it was last full.
    if (heartCount >= maxHeart && heartCount - n < maxHeart) manager->saveToCurrentTime();
    heartCount -= n;
    saveData();
    return true;
}

int Heart::getTimerCountToNextHeart() {
    return manager->getNextHeartTime(secondPerHeart);
}

void Heart::setServerInform(const std::string& base, const std::string& script,
                            const std::string& credential) {
    manager->setServerInform(base, script, credential);
}

void Heart::setCanGetServerTime(bool allowed) {
    manager->setCanGetServerTime(allowed);
}

void Heart::updateServerTime() {
    manager->updateServerTime();
}
