// The cloud saved game: the document the game-services client delivers, then saved into and
// written out again as the next cloud copy.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/platform/GameServices.h"
#include "game/services/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    // The stand-in keeps every saved game it is handed: one per input, or millions pile up.
    RecordingGameServices services;
    GameServices::setInstance(&services);
    DataManager::destroyInstance();
    DataManager& manager = *DataManager::getInstance();
    manager.onLoadGameData(std::string(fuzz::bytes(data, size)));
    manager.setStorageMode(StorageMode::Cloud);
    manager.saveData("DATA_SAVE_SCORE", std::string("12345"));
    manager.saveData("key", 7);
    manager.loadData("key", 0);
    GameServices::setInstance(nullptr);
    return 0;
}
