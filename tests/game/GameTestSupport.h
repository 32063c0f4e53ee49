#pragma once

#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/app/Settings.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/services/LocaleManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/TRELM.h"

namespace game_test {

// Every singleton of the game forgotten, so the next use starts afresh from the store as it is
// (the test driver replaces the store, the clock and the director between tests).
inline void forgetGameSingletons() {
    LocaleManager::destroyInstance();
    NotificationManager::destroyInstance();
    TRELM::destroyInstance();
    AdsManager::destroyInstance();
    AudioManager::destroyInstance();
    Game::destroyInstance();
    DataManager::destroyInstance();
    Settings::resetForTests();
}

}  // namespace game_test
