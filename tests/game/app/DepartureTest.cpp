/*
 * Checks what Game::saveData stores and schedules when the player leaves the app: the time stamp,
 * the forecasts for morale, points and monster HP, the missiles spent and the rows hit. A test
 * puts its state into the game record and the store, lets the departure run, then reads the stored
 * text and the calls the bridge recorded. Reading those calls empties the queue, so it is drained
 * just before the departure. leave() does this and has scheduled() turn the raw calls into
 * notices, which timings() reduces to number and delay.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "tests/game/JvmGameFixture.h"

using game_test::bridgeCalls;
using game_test::LogCapture;
using Timings = std::vector<std::pair<int, int>>;

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

// A notification as the bridge was asked to schedule it.
struct Notice {
    // The n of the id notificationStr[n]: 0 is low morale, 1 the weakened monster, 3 a damaged
    // base, 4 to 6 the point milestones and 7 the spent missiles.
    int number;
    int delay;
    std::string text;
};

// Game::saveData on leaving the app, against the recording Java double; the tutorial is over.
class DepartureTest : public game_test::JvmGameFixture {
protected:
    // Restarts inside a test come through here too, so a case that wants another status, or none,
    // has to change it after start() has returned.
    void start(const engine::testing::DriverOptions& options) override {
        JvmGameFixture::start(options);
        setTutorialStatus(TutorialStatus::Finished);
    }

    // Leaves the app: the notifications scheduled, in order, after the check that the earlier ones
    // were all cancelled first.
    static std::vector<Notice> leave() {
        bridgeCalls();
        game().saveData();
        return scheduled(bridgeCalls());
    }

    static std::vector<std::string> fields(const std::string& call) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t bar; (bar = call.find('|', start)) != std::string::npos; start = bar + 1)
            parts.push_back(call.substr(start, bar - start));
        parts.push_back(call.substr(start));
        return parts;
    }

    static std::vector<Notice> scheduled(const std::vector<std::string>& calls) {
        std::vector<Notice> notices;
        bool cancelled = false;
        for (const std::string& call : calls) {
            if (call == "cancelAllNotifications") {
                EXPECT_TRUE(notices.empty()) << "cancelled after scheduling";
                cancelled = true;
            }
            if (call.rfind("scheduleNotification|", 0) != 0) continue;
            const std::vector<std::string> field = fields(call);
            EXPECT_TRUE(cancelled) << call;
            // A bar inside the text would shift every later part, so a call with another number of
            // parts is reported and left out instead of being read at wrong positions.
            if (field.size() != 7) {
                ADD_FAILURE() << call;
                continue;
            }
            EXPECT_EQ(field[3] + field[5] + field[6], "0false0") << call;
            // stoi stops at the closing bracket: "notificationStr[7]" gives 7. Rebuilding the id
            // from that number catches whatever the parse skipped before or after it.
            const int number = std::stoi(field[2].substr(field[2].find('[') + 1));
            EXPECT_EQ(field[2], engine::formatString("notificationStr[%d]", number));
            notices.push_back({number, std::stoi(field[4]), field[1]});
        }
        return notices;
    }

    // The numbers and delays of the notices, only those numbered from..to.
    static Timings timings(const std::vector<Notice>& notices, int from = 0, int to = 7) {
        Timings kept;
        for (const Notice& notice : notices) {
            if (notice.number >= from && notice.number <= to) kept.emplace_back(notice.number, notice.delay);
        }
        return kept;
    }

    static void buildRows(std::initializer_list<int> rows) {
        for (int row : rows)
            game().baseLevel[row] = 1;
    }
};

TEST_F(DepartureTest, TheTimeOfLeavingIsStampedOnceTheTutorialIsOver) {
    struct Case {
        std::optional<int> status;
        std::string stamped;
        bool scheduled;
    };
    const Case cases[] = {
        {{}, "absent", false},
        {TutorialStatus::WaitFinish, "absent", false},
        {TutorialStatus::Finished, "1700000000", true},
        {TutorialStatus::PostEnding, "1700000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.value_or(-1));
        start({});
        if (c.status) {
            setTutorialStatus(*c.status);
        } else {
            // start() has already stored Finished, so the case without a status must take the key
            // out again.
            store().deleteValueForKey("DATA_SAVE_TUTORIAL_STATUS");
        }
        data().saveData("MY_SAVED_TIME_GAME_FLAG", true);
        game().score = 4321;
        bridgeCalls();
        game().saveData();

        EXPECT_EQ(stored("DATA_SAVE_SCORE"), "4321") << "the periodic save, always";
        EXPECT_EQ(stored("LOCAL_TIME_BY_PHONE"), c.stamped);
        EXPECT_EQ(data().loadData("MY_SAVED_TIME_GAME_FLAG", false), !c.scheduled);
        int notificationCalls = 0;
        // Matches the cancellation as well as the schedulings, so the unfinished cases prove that
        // neither is sent.
        for (const std::string& call : bridgeCalls())
            notificationCalls += call.find("Notification") != std::string::npos ? 1 : 0;
        EXPECT_EQ(notificationCalls > 0, c.scheduled);
    }
}

// The delays fit two speeds of decline: 360 s a point from 100 down to 50, and 180 s a point above
// 100. So 100 takes 50 x 360 = 18000 s and 150 takes 50 x 180 = 9000 s more. With no morale stored
// the result is that of 100.
TEST_F(DepartureTest, TheLowMoraleNoticeComesWhenMoraleReachesItsFloor) {
    struct Case {
        std::optional<int> morale;
        int delay;
    };
    const Case cases[] = {
        {{}, 18000},
        {100, 18000},
        {150, 27000},
        {50, 0},
        // A damaged store, clamped to 50..150.
        {1000, 27000},
        {-5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.morale.value_or(-1));
        start({});
        if (c.morale) data().saveData("MY_MORALE_SPEED", *c.morale);
        EXPECT_EQ(timings(leave()), (Timings{{0, c.delay}}));
    }
}

// Scores are in tenths of a point, so 10'000'000 is the million, and a milestone counts once the
// score is above it, not on it. In the third case a single second credits 10^14 / 5 = 2 x 10^13
// tenths, above even the trillion's 10^13.
TEST_F(DepartureTest, EachPointMilestoneIsAnnouncedOnceAtTheSecondThePointsPassIt) {
    struct Case {
        const char* what;
        int morale;
        int64_t score;
        bool shown;
        int64_t power;
        Timings milestones;
    };
    const Case cases[] = {
        // 100 tenths short: second 0 credits 500 x 1.0 / 5 = 100 and lands on the million, second 1
        // credits 500 x 0.99997 / 5 = 99.99 truncated to 99 and passes it.
        {"the million at second 1", 100, 10'000'000 - 100, false, 500, {{4, 1}}},
        // Second i credits at most 100 - i / 360, 1,350,025 over the whole span: short of the
        // 1,350,101 that pass the million, which the floor's 50 a second would bring soon after.
        {"short of the million when the span ends", 100, 10'000'000 - 1'350'100, false, 500, {}},
        {"all three in the first second, each once",
         100,
         0,
         false,
         100'000'000'000'000,
         {{4, 0}, {5, 0}, {6, 0}}},
        {"every milestone already passed", 100, 20'000'000'000'000, false, 1'000'000'000, {}},
        {"every milestone already announced", 100, 0, true, 1'000'000'000, {}},
        {"no time away at the floor", 50, 0, false, 1'000'000'000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        data().saveData("MY_MORALE_SPEED", c.morale);
        game().score = c.score;
        game().battlePower = c.power;
        for (bool& shown : game().coinShown)
            shown = c.shown;
        EXPECT_EQ(timings(leave(), 4, 6), c.milestones);
    }
}

// Two estimates are at work: second by second until morale reaches its floor, then one division
// for the time after, HP over attack less regeneration. Each can give a notice, which is why
// number 1 may appear twice. The delay from the division also contains the morale above 50: 100 at
// morale 150, 50 at 100 and nothing at 50.
TEST_F(DepartureTest, TheMonsterIsAnnouncedWeakenedWhenTheForecastBringsItsHpToZero) {
    struct Case {
        const char* what;
        int morale;
        int64_t power;
        const char* hp;
        int64_t recovery;
        Timings expected;
        int logs;
    };
    const Case cases[] = {
        // At the floor 1000 x 0.5 / 10 = 50 a second against 1500 / 150 = 10: 0 / 40 + 100 s.
        {"killable on leaving, the attack outweighs regeneration",
         150,
         1000,
         "0",
         1500,
         {{0, 27000}, {1, 100}},
         0},
        // 50 against 7500 / 150 = 50; and the span leaves an HP of 0 alone (hit and regenerated,
        // it would be below 0 at second 1).
        {"killable on leaving, regeneration keeps up", 150, 1000, "0", 7500, {{0, 27000}}, 0},
        // 100 a second from 1000: 900 - 100 i after second i, 0 at second 9; and after the span too.
        {"killed in the span and again after it", 100, 1000, "1000", 0, {{0, 18000}, {1, 9}, {1, 50}}, 0},
        // 3000 / 30 = 100 back after the hit of every fifth second from second 0: 850 after second
        // 0, 450 after 5, 50 after 9; second 10's hit leaves -49, its regeneration 51, and second
        // 11 brings -48. Announced once; and below 0, not after the span.
        {"regenerates in the span", 100, 1000, "850", 3000, {{0, 18000}, {1, 11}}, 0},
        // No span: 1000 / (50 - 10).
        {"outlives the span", 50, 1000, "1000", 1500, {{0, 0}, {1, 25}}, 0},
        {"no attack power", 100, 0, "1000", 300, {{0, 18000}}, 0},
        {"no attack power and no regeneration: nothing to divide by", 100, 0, "1000", 0, {{0, 18000}}, 0},
        {"a negative attack power counts as none", 100, -1000, "1000", 0, {{0, 18000}}, 1},
        {"a negative HP counts as none", 50, 1000, "-1000", 0, {{0, 0}, {1, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        game().bossLevel = 4;
        game().battlePower = c.power;
        data().saveData("MY_MORALE_SPEED", c.morale);
        data().saveData("MY_BOSS_HP_BY_LEVEL_[4]", c.hp);
        // A decoy: a forecast that read the HP of level 1 instead of bossLevel's would work from 1
        // and give other delays.
        data().saveData("MY_BOSS_HP_BY_LEVEL_[1]", "1");
        saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", c.recovery);
        LogCapture log;
        EXPECT_EQ(timings(leave()), c.expected);
        EXPECT_EQ(log.count("below 0"), c.logs);
    }
}

// Missile j falls in hour j, at the draw modulo 3600: 7201 gives 1, 3599 gives 3600 + 3599 = 7199,
// and 12345 gives 7200 + 1545 = 8745, when notice 7 is due. The row is hit after the three missile
// hours: 10800 + (6 - 1 - 2) x 3 + 5 + 17 = 10831, where 17 is the fourth draw modulo 3600.
TEST_F(DepartureTest, MissilesAreSpentOneAnHourAndTheMonsterHitsTheFirstHalfOfTheActiveRows) {
    game().enableLevel = 6;
    game().defenseLevel = 3;
    buildRows({2, 3, 5});
    // Row 3 is built but disabled, which leaves 2 and 5 active. Half of two is one, so only row 2
    // is hit.
    game().categoryDisabled[3] = true;
    data().saveData("MY_SAVED_BOSS_ATTACK_RANDOM[5]_ATTACK_TIME", "77");
    engine::Random::script({7201, 3599, 12345, 5 * 3600 + 17, 99});

    EXPECT_EQ(timings(leave()),
              (Timings{{0, 18000}, {7, 7200 + 1545}, {3, 3 * 3600 + (6 - 1 - 2) * 3 + 5 + 17}}));
    EXPECT_EQ(stored("MY_SAVED_DEFENSE_ATTACK[0]"), "1");
    EXPECT_EQ(stored("MY_SAVED_DEFENSE_ATTACK[1]"), "7199");
    EXPECT_EQ(stored("MY_SAVED_DEFENSE_ATTACK[2]"), "8745");
    EXPECT_EQ(stored("MY_SAVED_DEFENSE_ATTACK[3]"), "absent");
    EXPECT_EQ(stored("MY_SAVED_BOSS_ATTACK_RANDOM[2]_ATTACK_TIME"), "10831");
    EXPECT_EQ(stored("MY_SAVED_BOSS_ATTACK_RANDOM[3]_ATTACK_TIME"), "absent");
    EXPECT_EQ(stored("MY_SAVED_BOSS_ATTACK_RANDOM[5]_ATTACK_TIME"), "77");
    EXPECT_EQ(engine::Random::scriptedLeft(), 1u) << "one draw per missile and per row hit";
}

TEST_F(DepartureTest, WithNoForwardBaseStandingNoMissileIsSpent) {
    game().defenseLevel = 3;
    buildRows({4});
    game().categoryDisabled[4] = true;
    // Leftovers of an earlier departure, 500, 4100 and 7700, which must be reset to 0 and not just
    // left standing.
    for (int j = 0; j < 3; ++j)
        data().saveData(engine::formatString("MY_SAVED_DEFENSE_ATTACK[%d]", j), 500 + 3600 * j);
    engine::Random::script({100, 200});

    EXPECT_EQ(timings(leave()), (Timings{{0, 18000}}));
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(stored(engine::formatString("MY_SAVED_DEFENSE_ATTACK[%d]", j)), "0") << j;
    EXPECT_EQ(engine::Random::scriptedLeft(), 2u);
}

TEST_F(DepartureTest, EachNoticeCarriesItsTextInTheDevicesLanguage) {
    const std::map<int, std::string> english = {
        {0, "The morale is low! Come back and give them a push!"},
        {1, "The monster is weakened! Please authorize the use of mega cannon!"},
        {3, "Warning: Forward base damaged. Repair immediately!"},
        {4, "1 million battle points reached! Congratulations!"},
        {7, "All Auto Defense Missiles are used! Bases in danger!"},
    };
    const std::map<int, std::string> japanese = {
        {0, "防衛軍兵士の士気が下がっています！戦場に復帰をお願いします！"},
        {1, "モンスターを倒すチャンスです！[メガ・キャノン]の発射許可を！"},
        {3, "Warning:施設が被害を受けています。速やかに修復を！"},
        {4, "おめでとうございます！Battle Ptsが100万Ptsを超えました！"},
        {7, "防衛ミサイルの残弾数が0になりました！ベースが危険です、直ちに再配備を！"},
    };
    const std::pair<engine::LanguageType, const std::map<int, std::string>*> cases[] = {
        {engine::LanguageType::ENGLISH, &english},
        {engine::LanguageType::JAPANESE, &japanese},
        {engine::LanguageType::CHINESE, &english},
    };
    for (const auto& [language, texts] : cases) {
        SCOPED_TRACE(static_cast<int>(language));
        start({.language = language});
        // One tenth short of the million, and second 0 credits 500 / 5 = 100, so notice 4 is due
        // while 5 and 6 stay out of reach. The one missile brings notice 7, and two standing rows
        // are enough for notice 3.
        game().score = 10'000'000 - 1;
        game().battlePower = 500;
        game().defenseLevel = 1;
        buildRows({1, 2});
        std::map<int, std::string> seen;
        for (const Notice& notice : leave())
            seen[notice.number] = notice.text;
        EXPECT_EQ(seen, *texts);
    }
}

TEST_F(DepartureTest, ValuesAtTheLimitsSaturate) {
    game().score = kLargest - 5;
    game().totalScore = kLargest;
    game().battlePower = kLargest;
    game().defenseLevel = 10;
    for (int row = 1; row <= 10; ++row)
        game().baseLevel[row] = std::numeric_limits<int32_t>::max();
    data().saveData("MY_MORALE_SPEED", 150);
    saveStoredCounter("MY_BOSS_HP_BY_LEVEL_[1]", kLargest);
    saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", kLargest);

    const std::vector<Notice> notices = leave();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(timings({notices.front()}), (Timings{{0, 27000}}));
    EXPECT_EQ(timings(notices, 4, 6), Timings{});
    for (const Notice& notice : notices)
        EXPECT_GE(notice.delay, 0) << notice.number;
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), std::to_string(kLargest - 5)) << "the forecast credits nothing";
}

// Each connection opened while one lives counts its commits and, at each, takes the bridge's
// calls made until then.
class CommitWatch {
public:
    // SQLite runs an auto extension on connections opened after its registration. The store may
    // already hold an open one, so it is destroyed here and its next use opens a connection that
    // carries the hook.
    CommitWatch() {
        commits = 0;
        callsBeforeCommit.clear();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watch));
        engine::KeyValueStore::destroyInstance();
    }
    // Closes the hooked store first; once the extension is cancelled, later tests open theirs
    // without the hook.
    ~CommitWatch() {
        engine::KeyValueStore::destroyInstance();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watch));
    }

    // Static because the hook is registered without a context pointer. Only one watch may live at
    // a time, as a second would reset the counts.
    static inline int commits = 0;
    static inline std::string callsBeforeCommit;

private:
    static int watch(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_commit_hook(db, &onCommit, nullptr);
        return SQLITE_OK;
    }
    // Any result other than 0 would make SQLite turn the commit into a rollback.
    static int onCommit(void*) {
        ++commits;
        // This takes the calls off the bridge's queue, so what the test reads afterwards was
        // called after the last commit.
        callsBeforeCommit += bridge_test::takeCalls();
        return 0;
    }
};

TEST_F(DepartureTest, TheDepartureReachesTheFileInOneCommitBeforeAnyNotification) {
    CommitWatch watch;
    game().defenseLevel = 2;
    buildRows({1, 2});
    engine::Random::script({0, 0, 0});
    // Opened under the watch; what opening commits is not the departure's.
    store();
    bridgeCalls();
    CommitWatch::commits = 0;
    CommitWatch::callsBeforeCommit.clear();

    game().saveData();
    EXPECT_EQ(CommitWatch::commits, 1);
    EXPECT_EQ(CommitWatch::callsBeforeCommit.find("Notification"), std::string::npos)
        << CommitWatch::callsBeforeCommit;
    // Draws of 0 leave the bare times: the second missile at 3600, and row 1 at 7200 + (1 - 1 - 1)
    // x 3 + 5 = 7202, with enableLevel still 1.
    EXPECT_EQ(timings(scheduled(bridgeCalls())), (Timings{{0, 18000}, {7, 3600}, {3, 2 * 3600 - 3 + 5}}));
    EXPECT_EQ(game_test::storedValues()["MY_SAVED_BOSS_ATTACK_RANDOM[1]_ATTACK_TIME"], "7202");
}

}  // namespace
