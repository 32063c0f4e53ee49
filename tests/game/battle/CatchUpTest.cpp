#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/Clock.h"
#include "engine/core/Menu.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/text/Label.h"
#include "game/battle/BossAI.h"
#include "tests/game/battle/MainSceneFixture.h"

namespace {

class CatchUpTest : public battle_test::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        build();
        Game& g = game();
        g.morale = 100;
        g.battlePower = 0;
        g.score = 0;
        g.totalScore = 0;
        g.spUnitCount = 20;
        g.defenseLevel = 0;
    }

    // The store as a departure `away` seconds ago left it, and the record armed as a return arms it.
    static void leftAgo(int64_t away) {
        data().saveData("MY_SAVED_TIME_GAME_FLAG", false);
        saveStoredCounter("LOCAL_TIME_BY_PHONE", engine::Clock::now() - away);
        game().offlineCatchUpDone = false;
    }
    static void replay() { scene().checkSaveProcress(); }
    static BossAI& monster() { return *field().bossAI; }
    static void storeMonster(const std::string& hp, int64_t recovery) {
        data().saveData(indexedKey("MY_BOSS_HP_BY_LEVEL", game().bossLevel), hp);
        saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", recovery);
    }
    static std::string storedMonsterHp() {
        return stored(indexedKey("MY_BOSS_HP_BY_LEVEL", game().bossLevel));
    }
};

TEST_F(CatchUpTest, ItWaitsForTheTutorialAFrameWithTheClockSetBackAndNeverReplaysTwice) {
    game().battlePower = 1000;
    leftAgo(600);

    setTutorialStatus(19);
    replay();
    EXPECT_FALSE(game().offlineCatchUpDone);
    EXPECT_EQ(game().score, 0);
    setTutorialStatus(20);

    // The clock stands before the time of leaving: armed still, and the frames after try again.
    saveStoredCounter("LOCAL_TIME_BY_PHONE", engine::Clock::now() + 30);
    step();
    EXPECT_FALSE(game().offlineCatchUpDone);
    EXPECT_EQ(game().score, 0);
    engine::Clock::advance(40);
    engine::testing::LogCapture log;
    step();
    EXPECT_TRUE(game().offlineCatchUpDone);
    EXPECT_EQ(log.count("catch-up: 10 s away"), 1);
    EXPECT_TRUE(data().loadData("MY_SAVED_TIME_GAME_FLAG", false));

    // Armed again with no departure since (a restart, or a return the departure did not stamp):
    // nothing more to credit.
    game().battlePower = 1000;
    const int64_t credited = game().score;
    game().offlineCatchUpDone = false;
    engine::Clock::advance(3600);
    replay();
    EXPECT_TRUE(game().offlineCatchUpDone);
    EXPECT_EQ(game().score, credited);
}

TEST_F(CatchUpTest, PointsAreCreditedUntilMoraleReachesItsFloorAndTheMoraleKeptFollowsTheCurve) {
    struct Case {
        int morale;
        int64_t away;
        int kept;
        const char* icon;
    };
    for (const Case& c : {Case{100, 3600, 90, "UI/morale_09x.png"}, Case{150, 28800, 50, "UI/morale_05x.png"},
                          Case{120, 1000, 114, "UI/morale_11x.png"}}) {
        game().morale = c.morale;
        leftAgo(c.away);
        replay();
        EXPECT_EQ(game().morale, c.kept) << c.morale << " for " << c.away;
        EXPECT_EQ(data().loadData("MY_MORALE_SPEED", 0), c.kept);
        EXPECT_TRUE(shows(scene().moraleIcon, c.icon)) << c.icon;
        EXPECT_FLOAT_EQ(scene().moraleBar->getPercentage(), static_cast<float>(c.kept - 50) / 100 * 95 + 5);
    }

    // At 500 and morale 100 the first hour earns 340210 tenths; the label shows whole points.
    game().score = 0;
    game().totalScore = 0;
    game().battlePower = 500;
    game().morale = 100;
    leftAgo(3600);
    replay();
    EXPECT_EQ(game().score, 340210);
    EXPECT_EQ(stored("DATA_SAVE_SCORE"), "340210");
    EXPECT_EQ(stored("DATA_SAVE_TOTAL_SCORE"), "340210");
    EXPECT_EQ(scene().scoreLabel->getString(), "34,021");

    // Morale 100 reaches its floor in 18000 s; the time after earns nothing.
    auto earnedAway = [](int64_t away) {
        game().score = 0;
        game().morale = 100;
        leftAgo(away);
        replay();
        return game().score;
    };
    EXPECT_EQ(earnedAway(18000 + 3600), earnedAway(18000));
    EXPECT_GT(earnedAway(18000), earnedAway(17999));
}

TEST_F(CatchUpTest, HeroCallsComeEveryHourUpToTwenty) {
    struct Case {
        int calls;
        int left;
        int64_t away;
        int callsAfter;
        int leftAfter;
    };
    const Case cases[] = {
        {12, 3600, 9000, 14, 1800},
        {5, 3600, 100, 5, 3500},
        {19, 10, 100000, 20, 3600 - 99990 % 3600},
    };
    for (const Case& c : cases) {
        game().spUnitCount = c.calls;
        game().rechargeTimeLeft = c.left;
        scene().heroNode->setVisible(false);
        leftAgo(c.away);
        replay();
        EXPECT_EQ(game().spUnitCount, c.callsAfter) << c.calls << " away " << c.away;
        EXPECT_EQ(game().rechargeTimeLeft, c.leftAfter) << c.calls << " away " << c.away;
        EXPECT_EQ(data().loadData("IAP_COURT_TIME", -1), c.leftAfter);
        const bool called = c.callsAfter > c.calls;
        EXPECT_EQ(scene().heroNode->isVisible(), called);
        if (called) {
            EXPECT_EQ(data().loadData("TOTAL_CAN_USE_UNIT", -1), c.callsAfter);
        }
    }

    // With all twenty held the countdown is not running: nothing of it is stored.
    game().spUnitCount = 20;
    leftAgo(9000);
    const auto before = game_test::storedValues();
    replay();
    const auto written = game_test::writtenSince(before);
    EXPECT_EQ(game().spUnitCount, 20);
    EXPECT_EQ(written.count("IAP_COURT_TIME"), 0u);
    EXPECT_EQ(written.count("TOTAL_CAN_USE_UNIT"), 0u);
}

TEST_F(CatchUpTest, MissilesAndRowHitsHappenByTheirTimesAndEachRowTimeIsUsedOnce) {
    Game& g = game();
    g.defenseLevel = 3;
    const int times[] = {100, 4000, 9000};
    for (int j = 0; j < 3; ++j)
        data().saveData("MY_SAVED_DEFENSE_ATTACK[" + std::to_string(j) + "]", times[j]);
    data().saveData("TOTAL_AUTO_DEFEMSE_MISSILES_COURT", std::string("7"));
    for (int row : {2, 5, 7, 9})
        g.baseLevel[row] = 1;
    g.categoryDisabled[9] = true;
    auto rowKey = [](int row) {
        return "MY_SAVED_BOSS_ATTACK_RANDOM[" + std::to_string(row) + "]_ATTACK_TIME";
    };
    data().saveData(rowKey(2), std::string("100"));
    data().saveData(rowKey(5), std::string("0"));
    data().saveData(rowKey(7), std::string("99999"));
    data().saveData(rowKey(9), std::string("100"));

    leftAgo(5000);
    replay();

    EXPECT_EQ(g.defenseLevel, 1);
    EXPECT_EQ(data().loadData("DEFENSE_LEVEL", -1), 1);
    EXPECT_EQ(stored("TOTAL_AUTO_DEFEMSE_MISSILES_COURT"), "9");
    EXPECT_TRUE(g.categoryDisabled[2]);
    EXPECT_TRUE(data().loadData(indexedKey("DATA_SAVE_USER_DISABLE_CATEGORY", 2), false));
    EXPECT_FALSE(g.categoryDisabled[5]);
    EXPECT_FALSE(g.categoryDisabled[7]);
    for (int row : {2, 5, 7})
        EXPECT_EQ(stored(rowKey(row)), "0") << row;
    // A row already down was not listed: its time waits for a departure that lists it.
    EXPECT_EQ(stored(rowKey(9)), "100");
}

TEST_F(CatchUpTest, TheMonsterIsNeverLeftBelowZeroAndTheShareCooldownRunsDown) {
    const int64_t before = monster().NowBossHp();
    ASSERT_GT(before, 10);

    // No attack and no regeneration: the stored HP comes back as it was.
    storeMonster(std::to_string(before - 10), 0);
    scene().captureCooldown = 3600;
    leftAgo(1000);
    replay();
    EXPECT_EQ(monster().NowBossHp(), before - 10);
    EXPECT_EQ(storedMonsterHp(), std::to_string(before - 10));
    EXPECT_FLOAT_EQ(scene().captureCooldown, 2600);
    EXPECT_FLOAT_EQ(data().loadData("SCREEN_CAPTURE_COURT", 0.0f), 2600);

    // The kill chance on leaving: a monster left dead regains nothing while away.
    game().battlePower = 1000;
    storeMonster("0", 3000);
    scene().captureCooldown = 0;
    leftAgo(9000);
    replay();
    EXPECT_EQ(monster().NowBossHp(), 0);
    EXPECT_EQ(storedMonsterHp(), "0");
    EXPECT_FLOAT_EQ(scene().captureCooldown, 0);

    // A damaged store's negative HP, regeneration and attack power count as none.
    engine::testing::LogCapture log;
    storeMonster("-500", -90000);
    game().battlePower = -1000;
    const int64_t score = game().score;
    leftAgo(60);
    replay();
    EXPECT_EQ(storedMonsterHp(), "0");
    EXPECT_EQ(game().score, score);
    EXPECT_EQ(log.count("below 0"), 3);
}

// A time of leaving below the 64-bit range reads as its minimum; the time away from it does not fit
// 64 bits, which is a wrong clock, not weeks of points.
TEST_F(CatchUpTest, ATimeOfLeavingTooFarBackToMeasureCreditsNothingAndIsNotTriedAgain) {
    for (const char* stored : {"-9223372036854775808", "-99999999999999999999999"}) {
        SCOPED_TRACE(stored);
        game().battlePower = 1000;
        game().score = 0;
        game().morale = 120;
        game().spUnitCount = 3;
        scene().captureCooldown = 500;
        data().saveData("MY_SAVED_TIME_GAME_FLAG", false);
        data().saveData("LOCAL_TIME_BY_PHONE", std::string(stored));
        game().offlineCatchUpDone = false;
        const std::string hp = storedMonsterHp();
        engine::testing::LogCapture log;
        replay();
        EXPECT_TRUE(game().offlineCatchUpDone);
        EXPECT_TRUE(data().loadData("MY_SAVED_TIME_GAME_FLAG", false));
        EXPECT_EQ(game().score, 0);
        EXPECT_EQ(game().spUnitCount, 3);
        EXPECT_EQ(game().morale, 120);
        EXPECT_FLOAT_EQ(scene().captureCooldown, 500);
        EXPECT_EQ(storedMonsterHp(), hp);
        step(3);
        EXPECT_EQ(log.count("too far back to measure; nothing is credited"), 1);
        EXPECT_EQ(log.count("s away"), 0);
    }
}

}  // namespace
