// The language document, found on the search path as "localized_en.json", read by LocaleManager
// and asked for texts the way the game asks.
#include "fuzz/FuzzSupport.h"
#include "game/services/LocaleManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    // The document is read when the manager is made.
    LocaleManager::destroyInstance();
    fuzz::writeFile(fuzz::resourceDir() + "localized_en.json", fuzz::bytes(data, size));

    LocaleManager* locale = LocaleManager::getInstance();
    for (const char* key : {"TEXT_SHARE_DESC", "TEXT_OK", "TEXT_REGIONS", ""})
        locale->getString(key, "fallback");
    locale->getString("TEXT_REGIONS", {0}, "");
    locale->getString("TEXT_REGIONS", {1, 0}, "");
    locale->getString("TEXT_REGIONS", {-1}, "");
    locale->getStringArraySize("TEXT_REGIONS");
    locale->getRegionString();
    locale->getLanguageString();
    return 0;
}
