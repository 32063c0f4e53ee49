/*
 * Sets the screen metrics, loads the stored progress into the game record and writes the battle
 * counters back. Construction reads the screen only; the progress members keep their header
 * defaults until initData has run. After that the points change in memory through addCoin, which
 * puts just the milestone flags on file, and reach the store with SaveProcess or saveScores.
 * GameDeparture.cpp runs SaveProcess inside its own transaction.
 */
#include "game/app/Game.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "game/common/Device.h"
#include "game/common/Int64Math.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"
#include "game/services/Trillion.h"

using engine::formatString;

engine::Size Game::SCREEN_SIZE;
engine::Vec2 Game::SCREEN_CENTER;
engine::Size Game::SCREEN_BASE_SIZE{640, 960};
engine::Size Game::SCREEN_GL_SIZE;

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
// Index i here must match Game::COIN_MILESTONES[i] and coinShown[i]: initData and addCoin use one
// index for all three.
constexpr const char* kMilestoneKeys[3] = {"COIN_MILLION_SHOWN", "COIN_BILLION_SHOWN", "COIN_TRILLION_SHOWN"};
// The length of baseLevel, categoryDisabled, repairCost and the first dimension of upgradeBought;
// the loops below index them up to 10.
constexpr int kCategories = 11;

DataManager& data() {
    return *DataManager::getInstance();
}

// A counter whose text does not parse loads as 0.
int64_t loadCounter(const std::string& key, int64_t defaultValue = 0) {
    return loadStoredCounter(key, defaultValue, 0);
}

}  // namespace

Game* Game::getInstance() {
    return engine::Singleton<Game>::get();
}

void Game::destroyInstance() {
    engine::Singleton<Game>::destroy();
}

// Needs a director whose view already exists. SCREEN_SIZE is a corner, not an extent: a visible
// origin of (0, 80) with a visible size of 640 x 960 gives SCREEN_SIZE 640 x 1040 and
// SCREEN_CENTER (320, 560).
Game::Game() {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    SCREEN_SIZE = engine::Size(origin.x + visible.width, origin.y + visible.height);
    SCREEN_CENTER = engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2);
    SCREEN_BASE_SIZE = engine::Size(640, 960);
    SCREEN_GL_SIZE = director->getView()->getFrameSize();
    engine::Random::seed(static_cast<unsigned>(engine::Clock::now()));
    CommonFunction::getInstance()->setCommonCallback(nullptr);
}

Game::~Game() = default;

void Game::initData() {
    for (int n = 0; n < kCategories; ++n) {
        std::string levelKey = indexedKey("DATA_SAVE_USER_LATER_LEVEL", n);
        if (n == 0) {
            baseLevel[n] = loadStoredInRange(levelKey, 0, 0, 3);
        } else if (n < 10) {
            // A row may hold any number of bases (only 30 are drawn); a negative count is corrupt.
            baseLevel[n] = loadStoredInRange(levelKey, 0, 0, std::numeric_limits<int32_t>::max());
        } else {
            baseLevel[n] = data().loadData(levelKey, 0);
        }
        categoryDisabled[n] = data().loadData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", n), false);
    }

    enableLevel = loadStoredInRange("DATA_SAVE_USER_ENABLED_LATER", 1, 1, 10);
    // The level is 1-based and becomes part of the stored key of the monster's HP, so a stored 0
    // or a negative level is lifted to 1.
    bossLevel = std::max(data().loadData("DATA_SAVE_USER_AddBossLv", 1), 1);
    // Not read from the store: each load starts it at 1 again.
    cannonSizeLevel = 1;

    battlePower = loadCounter("DATA_SAVE_USER_BATTLE_POWER");
    score = loadCounter("DATA_SAVE_SCORE");
    // Text that does not parse has already become 0 in loadCounter, so only a stored negative
    // number ends up at the largest value.
    if (score < 0) score = kLargest;
    totalScore = loadCounter("DATA_SAVE_TOTAL_SCORE");

    for (int n = 1; n < kCategories; ++n) {
        for (int k = 0; k < 3; ++k)
            upgradeBought[n][k] = data().loadData(indexedKey("DATA_UNLOCK_LIST", n, k), false);
        repairCost[n] = loadCounter(indexedKey("DATA_SAVE_USER_NEED_POWER", n));
        // A negative price becomes 1 point, while 0, which is also the default, stays 0.
        if (repairCost[n] < 0) repairCost[n] = 1;
    }

    // Defaults to true because without a stored departure there is no time away to replay;
    // saveData stores false once the tutorial is over.
    offlineCatchUpDone = data().loadData("MY_SAVED_TIME_GAME_FLAG", true);
    // Must be read before the next line stores false, or the first launch would not be recognised.
    firstStartGame = data().loadData("MY_FIRST_START_GAME_FLAG", true);
    data().saveData("MY_FIRST_START_GAME_FLAG", false);

    defenseLevel = loadStoredInRange("DEFENSE_LEVEL", 0, 0, 10);
    totalCasualties = loadCounter("TOTAL_CASUALTIES_IN_THIS_BATTLE");
    totalCannonAttack = loadCounter("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE");

    int64_t now = engine::Clock::now();
    // The current time doubles as the default, so getting it back means that no start time was on
    // file, and the block below stamps one.
    firstStartTime = loadCounter("FIRST_START_GAME_TIME", now);
    if (firstStartTime == now) {
        saveStoredCounter("FIRST_START_GAME_TIME", now);
        std::tm local = engine::Clock::localTime(now);
        int month = local.tm_mon + 1;
        // Month, day, hour and minute are written digit by digit to keep their leading zeros: 7
        // March 2024, 9:05 gives "2024/03/07   09:05".
        data().saveData("SAVE_START_GAME_TIME",
                        formatString("%d/%d%d/%d%d   %d%d:%d%d", local.tm_year + 1900, month / 10, month % 10,
                                     local.tm_mday / 10, local.tm_mday % 10, local.tm_hour / 10,
                                     local.tm_hour % 10, local.tm_min / 10, local.tm_min % 10));
    }

    spUnitCount = loadStoredInRange("TOTAL_CAN_USE_UNIT", 10, 0, 20);
    rechargeTimeLeft = loadStoredInRange("IAP_COURT_TIME", 3600, 0, 3600);

    for (int i = 0; i < 3; ++i)
        coinShown[i] = data().loadData(kMilestoneKeys[i], false);
    rateDialogRequest = false;

    if (isJapaneseDevice()) {
        labelFont = "fonts/HiraPro W3.otf";
        textFont = "fonts/HiraPro W3.otf";
        titleFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
    } else {
        labelFont = "fonts/AGENCYR.TTF";
        textFont = "fonts/AGENCYB.TTF";
        titleFont = "fonts/Neoterique.ttf";
    }
}

// On leaving the app this runs before the tutorial check, so these counters are saved during the
// tutorial too.
void Game::SaveProcess() {
    saveStoredCounter("TOTAL_CASUALTIES_IN_THIS_BATTLE", totalCasualties);
    saveScores();
    saveStoredCounter("DATA_SAVE_USER_BATTLE_POWER", battlePower);
    data().saveData("IAP_COURT_TIME", rechargeTimeLeft);
}

void Game::saveScores() {
    saveStoredCounter("DATA_SAVE_SCORE", score);
    saveStoredCounter("DATA_SAVE_TOTAL_SCORE", totalScore);
}

// Reads nothing from the store; it only lowers the flag that the main scene's catch-up waits for.
// During the tutorial the flag stays as it is, because saveData records no departure then.
void Game::loadData() {
    if (isTutorialOver()) offlineCatchUpDone = false;
}

void Game::addCoin(long long amount) {
    score = addUpToLargest(score, amount);
    totalScore = addUpToLargest(totalScore, amount);
    // The milestones ascend, so the loop can stop at the first one not passed. The test is strict:
    // exactly 10,000,000 tenths marks nothing, 10,000,001 marks the first. One gain from 0 to
    // 20,000,000,000 tenths marks the first two.
    for (int i = 0; i < 3 && score > COIN_MILESTONES[i]; ++i) {
        // Keeps a passed milestone from being saved again on every later gain, or when the score
        // drops and climbs back over it.
        if (coinShown[i]) continue;
        coinShown[i] = true;
        data().saveData(kMilestoneKeys[i], true);
    }
}

void Game::setMode(GameMode value) {
    mode = value;
    engine::log("game: mode %s", gameModeName(mode));
}

std::string Game::getLanguage() const {
    switch (engine::Application::getInstance()->getCurrentLanguage()) {
        case engine::LanguageType::JAPANESE:
            return "ja";
        case engine::LanguageType::CHINESE:
            return "cn";
        default:
            return "en";
    }
}

std::string Game::changeImageByLanguage(const std::string& name) const {
    return formatString(isJapaneseDevice() ? "%s_jp.png" : "%s.png", name.c_str());
}

// The comparison is strict and in design units: 640 x 960 gives 1.5 and counts as less tall, 640 x
// 1138 gives about 1.778 and does not.
bool Game::checkScreenSize() const {
    return SCREEN_SIZE.height / SCREEN_SIZE.width < 16.0f / 9.0f;
}
