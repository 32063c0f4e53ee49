// The save on leaving the app. Once the tutorial is over it also stamps the time of leaving,
// forecasts the time away second by second to announce its events as local notifications, and
// draws the times at which the return's catch-up spends the missiles and lets the monster hit rows.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/Game.h"
#include "game/app/TimeAway.h"
#include "game/common/Device.h"
#include "game/common/Int64Math.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

using engine::formatString;

namespace {

// The notifications by their number in "notificationStr[%d]".
enum Notice : int {
    MoraleLow = 0,
    MonsterWeakened = 1,
    BaseDamaged = 3,
    // Then the billion and the trillion, in the order of Game::COIN_MILESTONES.
    MillionPoints = 4,
    MissilesUsed = 7,
};

struct NoticeText {
    const char* english;
    const char* japanese;
};

// By notice number; 2 is not used.
constexpr NoticeText kNoticeTexts[8] = {
    {"The morale is low! Come back and give them a push!",
     "防衛軍兵士の士気が下がっています！戦場に復帰をお願いします！"},
    {"The monster is weakened! Please authorize the use of mega cannon!",
     "モンスターを倒すチャンスです！[メガ・キャノン]の発射許可を！"},
    {"", ""},
    {"Warning: Forward base damaged. Repair immediately!",
     "Warning:施設が被害を受けています。速やかに修復を！"},
    {"1 million battle points reached! Congratulations!",
     "おめでとうございます！Battle Ptsが100万Ptsを超えました！"},
    {"1 billion battle points reached! Congratulations!",
     "おめでとうございます！Battle Ptsが10億Ptsを超えました！"},
    {"1 trillion battle points reached! Congratulations!",
     "おめでとうございます！Battle Ptsが1兆Ptsを超えました！"},
    {"All Auto Defense Missiles are used! Bases in danger!",
     "防衛ミサイルの残弾数が0になりました！ベースが危険です、直ちに再配備を！"},
};

// A notice and its delay in seconds from leaving.
struct Announcement {
    int notice;
    int64_t delay;
};

// Each missile is spent, and each row hit, at a random second of an hour of its own.
constexpr int64_t kHour = 3600;
constexpr int32_t kTopMorale = 150;

// The time away second by second, from the stored morale down to its floor: the points the
// return will credit (each milestone announced at the second it is passed) and the monster's HP
// (announced when it reaches zero), then the monster after the span.
std::vector<Announcement> forecastTimeAway(const Game& game) {
    const int32_t morale = loadStoredInRange("MY_MORALE_SPEED", 100, time_away::kFloorMorale, kTopMorale);
    const int64_t span = time_away::spanToFloor(morale);
    std::vector<Announcement> announcements{{MoraleLow, span}};

    int64_t hp = loadStoredAmount(indexedKey("MY_BOSS_HP_BY_LEVEL", game.bossLevel));
    const int64_t recovery = loadStoredAmount("MY_BOSS_HP_RECOVER_TIME");
    const float regen = static_cast<float>(recovery / 30);
    const int64_t power = game.awayAttackPower();
    const float attack = static_cast<float>(power);
    int64_t points = game.score;
    // The last milestone announced: it keeps that one, and those below it, from being announced
    // again.
    int64_t mark = 0;
    bool weakened = false;
    for (int64_t second = 0; second < span; ++second) {
        const float moraleNow = time_away::moraleAfter(morale, static_cast<float>(second));
        points = addUpToLargest(points, time_away::creditPerSecond(power, moraleNow));
        for (int k = 0; k < 3 && points > Game::COIN_MILESTONES[k]; ++k) {
            if (game.score < Game::COIN_MILESTONES[k] - mark && !game.coinShown[k]) {
                announcements.push_back({MillionPoints + k, second});
                mark = Game::COIN_MILESTONES[k];
            }
        }
        if (hp == 0) continue;
        hp = truncateToInt64(static_cast<float>(hp) - attack * moraleNow / 100 / 10);
        if (second % 5 == 0) hp = truncateToInt64(static_cast<float>(hp) + regen);
        if (hp <= 0 && !weakened) {
            announcements.push_back({MonsterWeakened, second});
            weakened = true;
        }
    }

    // At the floor the monster loses half the attack power a second and regains a fifth of its
    // regeneration; the return's catch-up plays that tail from m - 50 s on, and so does this.
    const float damageAtFloor = attack * 0.5f / 10;
    const float regenPerSecond = static_cast<float>(recovery / 150);
    if (damageAtFloor > regenPerSecond && hp >= 0) {
        const float delay =
            static_cast<float>(hp) / (damageAtFloor - regenPerSecond) + static_cast<float>(morale - 50);
        announcements.push_back({MonsterWeakened, truncateToInt64(delay)});
    }
    return announcements;
}

int32_t toInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The times of the time away's fights, saved for the return: one missile an hour, then the
// monster hits the first half of the active rows, an hour each after the last missile.
void drawAttackTimes(const Game& game, std::vector<Announcement>& announcements) {
    DataManager& data = *DataManager::getInstance();
    const std::vector<int> rows = game.activeRows();
    const int32_t missiles = game.defenseLevel;
    for (int32_t j = 0; j < missiles; ++j) {
        // With nothing to defend no missile is spent; the times an earlier departure left must not
        // spend them on return either.
        int64_t at = 0;
        if (!rows.empty()) {
            at = j * kHour + engine::Random::next() % kHour;
            if (j == missiles - 1) announcements.push_back({MissilesUsed, at});
        }
        data.saveData(formatString("MY_SAVED_DEFENSE_ATTACK[%d]", j), toInt32(at));
    }
    for (std::size_t u = 0; u < rows.size() / 2; ++u) {
        const int row = rows[u];
        // A fireball falls longer to a row farther below the monster.
        const int64_t fall = static_cast<int64_t>(game.enableLevel - 1 - row) * 3 + 5;
        const float sum = static_cast<float>((static_cast<int64_t>(u) + missiles) * kHour) +
                          static_cast<float>(fall) + static_cast<float>(engine::Random::next() % kHour);
        const int32_t at = truncateToInt32(sum);
        if (u == 0) announcements.push_back({BaseDamaged, at});
        data.saveData(formatString("MY_SAVED_BOSS_ATTACK_RANDOM[%d]_ATTACK_TIME", row),
                      formatString("%d", at));
    }
}

void announce(const std::vector<Announcement>& announcements) {
    const bool japanese = isJapaneseDevice();
    CommonFunction& bridge = *CommonFunction::getInstance();
    bridge.cancelAllNotifications();
    for (const Announcement& announcement : announcements) {
        const NoticeText& text = kNoticeTexts[announcement.notice];
        bridge.scheduleNotification(japanese ? text.japanese : text.english,
                                    formatString("notificationStr[%d]", announcement.notice), 0,
                                    toInt32(announcement.delay), false, 0);
    }
}

}  // namespace

std::vector<int> Game::activeRows() const {
    std::vector<int> rows;
    for (int row = 1; row <= 10; ++row) {
        if (baseLevel[row] > 0 && !categoryDisabled[row]) rows.push_back(row);
    }
    return rows;
}

int64_t Game::awayAttackPower() const {
    if (battlePower >= 0) return battlePower;
    engine::log("time away: the attack power is %lld, below 0; it plays as 0",
                static_cast<long long>(battlePower));
    return 0;
}

void Game::saveData() {
    std::vector<Announcement> announcements;
    {
        // A process killed while leaving keeps either the last departure or this one, whole.
        engine::KeyValueStore::Transaction departure;
        SaveProcess();
        if (!isTutorialOver()) return;
        saveStoredCounter("LOCAL_TIME_BY_PHONE", engine::Clock::now());
        DataManager::getInstance()->saveData("MY_SAVED_TIME_GAME_FLAG", false);
        announcements = forecastTimeAway(*this);
        drawAttackTimes(*this, announcements);
    }
    // Only once the departure is on file, so that no notification tells of a time away that the
    // return would not replay.
    announce(announcements);
}
