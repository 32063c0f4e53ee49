// The settings file, "settings.json" under the writable path, read on the first Settings::get.
#include "game/services/Settings.h"
#include "engine/storage/FileAccess.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    Settings::resetForTests();
    fuzz::writeFile(engine::FileAccess::getWritablePath() + "settings.json", fuzz::bytes(data, size));
    for (const char* name : {"cipher_key", "registration_host", "time_host", ""})
        Settings::get(name, "default");
    Settings::origin("ads_host", "ad.example");
    return 0;
}
