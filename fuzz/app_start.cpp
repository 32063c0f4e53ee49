// The app started from a hostile store: the input is the store's texts, one "KEY=VALUE" a line.
// The game-state record loads them as a launch does (the idle-score module with its credit for the
// time away, then every persisted value), the app comes back to the foreground, and the main scene
// plays a few frames, the catch-up of the time away among them. The main scene is built once per
// process (its build takes seconds under the sanitizers); after each input the store's keys the
// game reads go back to what they held after that build, so an input replays alone.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/Game.h"
#include "game/battle/TitleScene.h"
#include "game/main/GameApp.h"
#include "game/services/StoredValues.h"
#include "game/services/Trillion.h"

namespace {

constexpr int kFrames = 3;
constexpr int kLoadingFrames = 300;

// Every key the launch, the return and the main scene's frames read or write.
std::vector<std::string> gameKeys() {
    std::vector<std::string> keys = {"CLICK_ENEMY_TOUCH_TIME_COURT",
                                     "COIN_BILLION_SHOWN",
                                     "COIN_MILLION_SHOWN",
                                     "COIN_TRILLION_SHOWN",
                                     "DATA_SAVE_SCORE",
                                     "DATA_SAVE_TOTAL_SCORE",
                                     "DATA_SAVE_TUTORIAL_STATUS",
                                     "DATA_SAVE_USER_AddBossLv",
                                     "DATA_SAVE_USER_BATTLE_POWER",
                                     "DATA_SAVE_USER_CANNON_TYPE",
                                     "DATA_SAVE_USER_ENABLED_LATER",
                                     "DEFENSE_LEVEL",
                                     "FIRST_START_GAME_TIME",
                                     "IAP_COURT_TIME",
                                     "KEY_ADS_CLICK",
                                     "KEY_ADS_COUNT",
                                     "KEY_FIRST_START",
                                     "KEY_SAVE_AD",
                                     "KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT",
                                     "KEY_SOCIAL_MEDIA_PROMOTION_TIME",
                                     "LOCAL_TIME_BY_PHONE",
                                     "MY_BOSS_HP_RECOVER_TIME",
                                     "MY_FIRST_START_GAME_FLAG",
                                     "MY_MORALE_SPEED",
                                     "MY_SAVED_TIME_GAME_FLAG",
                                     "SAVE_START_GAME_TIME",
                                     "SCREEN_CAPTURE_COURT",
                                     "TOTAL_AUTO_DEFEMSE_MISSILES_COURT",
                                     "TOTAL_BOSS_ATTACK_COURT",
                                     "TOTAL_CANNON_ATTACK_ADD_COIN",
                                     "TOTAL_CANNON_ATTACK_IN_THIS_BATTLE",
                                     "TOTAL_CAN_USE_UNIT",
                                     "TOTAL_CASUALTIES_IN_THIS_BATTLE",
                                     "TOTAL_KILL_ENEMY_COURT",
                                     "TRILLION_KEY_FEVER_TIME",
                                     "TRILLION_KEY_LOCAL_TIME",
                                     "TRILLION_KEY_MAX_SCORE",
                                     "TRILLION_KEY_SCORE",
                                     "TRILLION_KEY_TAP_COUNT",
                                     "TRILLION_KEY_TAP_SCORE",
                                     "TRILLION_KEY_TOTAL_TIME"};
    for (int n = 0; n <= 11; ++n) {
        for (const char* base :
             {"DATA_SAVE_USER_LATER_LEVEL", "DATA_SAVE_USER_DISABLE_CATEGORY", "DATA_SAVE_USER_NEED_POWER",
              "MY_BOSS_HP_BY_LEVEL", "MY_BOSS_TYPE", "MY_BOSS_Created_BY_LEVEL"})
            keys.push_back(indexedKey(base, n));
        for (int k = 0; k < 3; ++k)
            keys.push_back(indexedKey("DATA_UNLOCK_LIST", n, k));
        keys.push_back(engine::formatString("MY_SAVED_DEFENSE_ATTACK[%d]", n));
        keys.push_back(engine::formatString("MY_SAVED_BOSS_ATTACK_RANDOM[%d]_ATTACK_TIME", n));
        keys.push_back(engine::formatString("TRILLION_KEY_ITEM_LEVEL[%d]", n));
        keys.push_back(engine::formatString("TRILLION_KEY_TAP_UPGRADE[%d]", n));
        for (int k = 0; k < 3; ++k)
            keys.push_back(engine::formatString("TRILLION_KEY_ITEM_UPGRADE[%d][%d]", n, k));
    }
    return keys;
}

class App {
public:
    App() {
        // Nothing the start-up sends leaves the machine: nothing listens on the port.
        for (const char* host :
             {"IDLEBATTLE_REGISTRATION_HOST", "IDLEBATTLE_TIME_HOST", "IDLEBATTLE_ADS_HOST"})
            setenv(host, "http://127.0.0.1:9", 1);
        fuzz::startOnce();
        engine::FileAccess::addSearchPath("artworks");
        // A player past the tutorial, back in the battle: the catch-up runs on every return.
        saveTutorialStatus(TutorialStatus::Finished);
        {
            engine::KeyValueStore::Transaction launch;
            Game::getInstance()->init();
        }
        // The registration's request, refused: answered before the inputs, so none of them waits.
        fuzz::driver().stepUntil([] { return engine::HttpClient::getInstance()->inFlight() == 0; });
        mainScene_ = TitleScene::scene();
        fuzz::driver().runScene(mainScene_);
        fuzz::driver().step(kLoadingFrames);
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        for (const std::string& key : gameKeys()) {
            std::optional<std::string> value;
            if (store.hasKey(key)) value = store.getStringForKey(key);
            baseline_.emplace(key, std::move(value));
        }
    }

    // Back in the battle, as closing the victory screen or the ending brings the player, should an
    // earlier input's frames have pushed one; the change comes with the next frame.
    void backToBattle() {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene() == mainScene_) return;
        director->popToRootScene();
        Game::getInstance()->killBossShown = false;
        Game::getInstance()->endingShown = false;
    }

    // The store's game keys as the build left them, and no key an earlier input added.
    void restore() {
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        for (const auto& [key, value] : baseline_) {
            if (value) {
                store.setStringForKey(key, *value);
            } else if (store.hasKey(key)) {
                store.deleteValueForKey(key);
            }
        }
        for (const std::string& key : added_)
            if (!baseline_.count(key)) store.deleteValueForKey(key);
        added_.clear();
    }

    void set(const std::string& key, const std::string& value) {
        engine::KeyValueStore::getInstance().setStringForKey(key, value);
        added_.push_back(key);
    }

private:
    engine::Scene* mainScene_ = nullptr;
    std::map<std::string, std::optional<std::string>> baseline_;
    std::vector<std::string> added_;
};

App* app = nullptr;

}  // namespace

// Two libraries keep what they set up for the process where the leak check cannot see it:
// fontconfig its configuration, and OpenSSL (under libcurl) the error state of the thread it first
// ran on. Only what is allocated inside them is let off; the sanitizer build of the tests checks
// their use at exit, unsuppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcrypto.so\n";
}

// Before the first input: the build and the start-up's one request (libcurl sets itself up on it).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app = new App();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Clock::set(fuzz::kClock + 86400);
    engine::Random::seed(1);
    app->backToBattle();
    {
        engine::KeyValueStore::Transaction input;
        std::string_view text = fuzz::bytes(data, size);
        while (!text.empty()) {
            const std::string_view line = text.substr(0, text.find('\n'));
            text.remove_prefix(std::min(text.size(), line.size() + 1));
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos || equals == 0) continue;
            app->set(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
        }

        // What of the launch reads the store: the idle-score module and its credit for the time
        // away, then every persisted value of the record (the last steps of Game::init).
        Game& game = *Game::getInstance();
        game.trillion = std::make_unique<Trillion>();
        game.trillion->init();
        game.calcTrillionAfterSleep();
        game.initData();
    }
    // Back from the background: the idle credit again, the promotion, the catch-up re-armed.
    GameApp::getInstance()->applicationWillEnterForeground();
    fuzz::driver().step(kFrames);

    // Undone within the input, so what the input stored is freed where the leak check counts.
    engine::KeyValueStore::Transaction undo;
    app->restore();
    return 0;
}
