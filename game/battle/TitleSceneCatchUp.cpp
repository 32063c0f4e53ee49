// The replay of the time away, once per return: the hero calls recharged, the points earned and the
// monster's HP at the falling morale, the morale kept, the share cooldown run down, and the
// missiles and row hits whose times the departure drew.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/app/TimeAway.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/TitleScene.h"
#include "game/common/Int64Math.h"
#include "game/common/LeadingNumber.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::formatString;

namespace {

constexpr int32_t kMostCalls = 20;
constexpr int64_t kRechargePeriod = 3600;
constexpr const char* kHeroButtonOn = "UI/btn_super_hero.png";
// Only a clock set years ahead is away longer; the monster's replay stops there rather than keep
// the first frame busy for minutes.
constexpr int64_t kLongestTail = 366 * 86400;

Game& game() {
    return *Game::getInstance();
}

DataManager& data() {
    return *DataManager::getInstance();
}

// The calls that came while away; the time left to the next one runs on from where it was.
bool rechargeHeroCalls(int64_t elapsed, int64_t now) {
    Game& g = game();
    if (g.spUnitCount >= kMostCalls) return false;
    bool called = false;
    if (elapsed > g.rechargeTimeLeft) {
        const int64_t over = elapsed - g.rechargeTimeLeft;
        const int64_t calls = std::min<int64_t>(over / kRechargePeriod + 1, kMostCalls);
        g.spUnitCount = static_cast<int32_t>(std::min<int64_t>(g.spUnitCount + calls, kMostCalls));
        g.rechargeTimeLeft = static_cast<int32_t>(kRechargePeriod - over % kRechargePeriod);
        data().saveData("TOTAL_CAN_USE_UNIT", g.spUnitCount);
        saveStoredCounter("LOCAL_TIME_BY_PHONE", now);
        called = true;
    } else {
        g.rechargeTimeLeft -= static_cast<int32_t>(elapsed);
    }
    data().saveData("IAP_COURT_TIME", g.rechargeTimeLeft);
    return called;
}

bool happenedWhileAway(int64_t at, int64_t elapsed) {
    return at > 0 && at < elapsed;
}

void spendMissiles(int64_t elapsed) {
    Game& g = game();
    int32_t spent = 0;
    for (int j = 0; j < g.defenseLevel; ++j) {
        if (happenedWhileAway(data().loadData(formatString("MY_SAVED_DEFENSE_ATTACK[%d]", j), 0), elapsed))
            ++spent;
    }
    const int64_t total = loadStoredCounter("TOTAL_AUTO_DEFEMSE_MISSILES_COURT", 0);
    saveStoredCounter("TOTAL_AUTO_DEFEMSE_MISSILES_COURT", addSaturating(total, spent));
    g.defenseLevel -= spent;
    data().saveData("DEFENSE_LEVEL", g.defenseLevel);
}

// A row's time is used once: it is cleared whether or not the row was hit.
void hitRows(const std::vector<int>& rows, int64_t elapsed) {
    Game& g = game();
    for (int row : rows) {
        const std::string key = formatString("MY_SAVED_BOSS_ATTACK_RANDOM[%d]_ATTACK_TIME", row);
        if (happenedWhileAway(leadingInt(data().loadData(key, "0")), elapsed)) {
            g.categoryDisabled[row] = true;
            data().saveData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", row), true);
        }
        data().saveData(key, formatString("%d", 0));
    }
}

}  // namespace

void TitleScene::checkSaveProcress() {
    Game& g = game();
    // Every frame: the member first, so a disarmed replay costs no store read.
    if (g.offlineCatchUpDone || !isTutorialOver()) return;
    // Replayed already: a return that follows no departure has no time away to credit.
    if (data().loadData("MY_SAVED_TIME_GAME_FLAG", true)) {
        g.offlineCatchUpDone = true;
        return;
    }
    const int64_t now = engine::Clock::now();
    const int64_t last = loadStoredCounter("LOCAL_TIME_BY_PHONE", now);
    // With the clock set back there is no time away to measure yet; a later frame tries again.
    if (last > now) return;
    const int64_t elapsed = subtractSaturating(now, last);
    // Only a damaged time of leaving lies that far back: like a wrong clock, it gives nothing to
    // credit, and no later frame would measure it any better.
    if (elapsed == std::numeric_limits<int64_t>::max()) {
        engine::log("catch-up: the time of leaving %lld is too far back to measure; nothing is credited",
                    static_cast<long long>(last));
        data().saveData("MY_SAVED_TIME_GAME_FLAG", true);
        g.offlineCatchUpDone = true;
        return;
    }
    engine::log("catch-up: %lld s away", static_cast<long long>(elapsed));

    // A process killed in the middle keeps either the whole replay or none of it.
    engine::KeyValueStore::Transaction replay;

    if (rechargeHeroCalls(elapsed, now)) {
        heroNode->setVisible(true);
        setHeroButtonImage(kHeroButtonOn);
    }

    const int32_t morale = g.morale;
    const int64_t power = g.awayAttackPower();
    const int64_t credited = std::min(time_away::spanToFloor(morale), elapsed);
    for (int64_t second = 0; second < credited; ++second)
        g.addCoin(
            time_away::creditPerSecond(power, time_away::moraleAfter(morale, static_cast<float>(second))));
    saveStoredCounter("DATA_SAVE_SCORE", g.score);
    saveStoredCounter("DATA_SAVE_TOTAL_SCORE", g.totalScore);

    const std::string hpKey = indexedKey("MY_BOSS_HP_BY_LEVEL", g.bossLevel);
    const int64_t regen = loadStoredAmount("MY_BOSS_HP_RECOVER_TIME") / 30;
    int64_t hp = time_away::monsterHpOverSpan(loadStoredAmount(hpKey), power, morale, regen, credited);
    const int64_t tail = elapsed - (morale - time_away::kFloorMorale);
    if (tail > kLongestTail)
        engine::log("catch-up: the monster's %lld s at the lowest morale replay as %lld",
                    static_cast<long long>(tail), static_cast<long long>(kLongestTail));
    if (tail > 0) hp = time_away::monsterHpOverTail(hp, power, regen, std::min(tail, kLongestTail));
    // Stored as the monster holds it, within its maximum: the monster's load takes the stored HP as
    // it is.
    BossAI& monster = *gameNode->layerManager->bossAI;
    monster.setBossHp(hp);
    saveStoredCounter(hpKey, monster.NowBossHp());
    scoreLabel->setString(GetStringByScore(g.score / 10));

    g.morale = time_away::keptMorale(morale, elapsed);
    data().saveData("MY_MORALE_SPEED", g.morale);
    if (captureCooldown > 0) captureCooldown -= static_cast<float>(elapsed);
    data().saveData("SCREEN_CAPTURE_COURT", captureCooldown);
    showMorale();

    const std::vector<int> rows = g.activeRows();
    spendMissiles(elapsed);
    hitRows(rows, elapsed);

    data().saveData("MY_SAVED_TIME_GAME_FLAG", true);
    g.offlineCatchUpDone = true;
}
