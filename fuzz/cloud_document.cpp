// The cloud saved game: the document the game-services client delivers, then saved into and
// written out again as the next cloud copy, which must read back as JSON holding what was saved.
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/common/Json.h"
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

    for (const auto& saved : services.savedGames()) {
        const std::string text(saved.data.begin(), saved.data.end());
        std::optional<rapidjson::Document> back = parseJson(text, "fuzz: the cloud save", "a finding");
        fuzz::require(back.has_value(), "a cloud save does not read back as JSON");
        const rapidjson::Document& document = *back;
        if (!document.IsObject()) continue;
        auto score = document.FindMember("DATA_SAVE_SCORE");
        fuzz::require(score != document.MemberEnd() && score->value.IsString() &&
                          std::string(score->value.GetString()) == "12345",
                      "a cloud save lost the score saved into it");
    }
    GameServices::setInstance(nullptr);
    return 0;
}
