/*
 * Writes a fixed game state as key-value pairs. The directory variant sets the writable path
 * before the first save, adds two flags to the shared state and ends the singletons last.
 */
#include "Stage10Store.h"

#include "engine/base/Singleton.h"
#include "engine/storage/FileAccess.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

void saveStage10Game() {
    DataManager& data = *DataManager::getInstance();
    saveTutorialStatus(20);
    data.saveData("MY_BOSS_Created_BY_LEVEL_[10]", false);
    data.saveData("DATA_SAVE_USER_AddBossLv", 10);
    data.saveData("DATA_SAVE_USER_ENABLED_LATER", 10);
    data.saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 0), 3);
    // Row 0 holds 3, apart from the 30 of rows 1 to 9.
    for (int n = 1; n <= 9; ++n)
        data.saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", n), 30);
    data.saveData("MY_MORALE_SPEED", 120);
    data.saveData("DATA_SAVE_USER_BATTLE_POWER", 1'000'000);
}

void saveStage10Store(const std::string& dir) {
    engine::FileAccess::setWritablePath(dir);
    saveStage10Game();
    DataManager& data = *DataManager::getInstance();
    data.saveData("MY_FIRST_START_GAME_FLAG", false);
    data.saveData("OPENING_PLAYED", true);
    // Must stay last: `data` refers to a singleton that ends here.
    engine::destroyAllSingletons();
}
