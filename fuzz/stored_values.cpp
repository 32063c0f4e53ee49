// The stored value texts: the input is the text a damaged or edited store holds, read back through
// every typed getter of the store, DataManager, the game's stored forms, the lives counter's time
// base and its count, which loads within 0..the maximum.
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/DataManager.h"
#include "game/services/Heart.h"
#include "game/services/HeartManager.h"
#include "game/services/StoredValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store stays open across inputs: each input replaces every key it reads.
    fuzz::startOnce();
    const std::string text(fuzz::bytes(data, size));
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (const char* key : {"value", "HM_LAST_SAVE_TIME", "HM_HAS_DT_RECORD", "HM_DIFF_TIME",
                            "DATA_SAVE_TUTORIAL_STATUS", "HEART_COUNT"})
        store.setStringForKey(key, text);

    store.getIntegerForKey("value", 7);
    store.getBoolForKey("value", true);
    store.getFloatForKey("value", 1.5f);
    store.getDoubleForKey("value", 2.5);

    DataManager& manager = *DataManager::getInstance();
    for (bool decrypt : {false, true}) {
        manager.loadData("value", std::string("default"), decrypt);
        manager.loadData("value", 3, decrypt);
        manager.loadData("value", 0.25f, decrypt);
        manager.loadData("value", 0.125, decrypt);
        manager.loadData("value", false, decrypt);
    }

    loadStoredCounter("value", 5, -1);
    loadStoredAmount("value");
    loadStoredInRange("value", 0, -3, 9);
    tutorialStatus();

    HeartManager hearts;
    hearts.getStatus();
    hearts.getNewHeartsCount(600);
    hearts.getNextHeartTime(600);
    hearts.addLastSaveTime(2, 600);

    Heart heart;
    heart.init(5, 1800);
    fuzz::require(heart.getHeartCount() >= 0 && heart.getHeartCount() <= 5,
                  "the lives count loads outside 0..the maximum");
    return 0;
}
