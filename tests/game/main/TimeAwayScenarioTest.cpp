#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TimeAway.h"
#include "game/battle/BossAI.h"
#include "game/main/GameApp.h"
#include "tests/game/JvmGameFixture.h"
#include "tests/game/main/ScenarioSupport.h"

namespace {

using Calls = std::vector<std::string>;

constexpr int64_t kAway = 3 * 3600;

// The app played, sent to the background, and opened again three hours later, with the recording
// Java double behind the bridge.
class TimeAwayScenarioTest : public scenario_test::ScenarioTest {
protected:
    void SetUp() override {
        if (!bridge_test::jvmRunning()) GTEST_SKIP() << "no JVM for the bridge's Java double";
        bridge_test::resetDouble();
        ScenarioTest::SetUp();
    }
    static GameApp& app() { return *GameApp::getInstance(); }
    static bool has(const Calls& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static std::string scheduled(const char* text, int id, int64_t delay) {
        return "scheduleNotification|" + std::string(text) + "|notificationStr[" + std::to_string(id) +
               "]|0|" + std::to_string(delay) + "|false|0";
    }
};

TEST_F(TimeAwayScenarioTest, ThreeHoursAwayAreAnnouncedOnLeavingAndReplayedOnceOnComingBack) {
    // A saved game past the tutorial: the mother base and rows 1 and 2 built, two missiles in
    // stock, twelve hero calls.
    data().saveData("OPENING_PLAYED", true);
    setTutorialStatus(TutorialStatus::Finished);
    data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 0), 1);
    data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 1), 5);
    data().saveData(indexedKey("DATA_SAVE_USER_LATER_LEVEL", 2), 5);
    data().saveData("DATA_SAVE_USER_ENABLED_LATER", 3);
    data().saveData("DEFENSE_LEVEL", 2);
    data().saveData("TOTAL_CAN_USE_UNIT", 12);
    data().saveData("IAP_COURT_TIME", 3600);
    ASSERT_TRUE(app().applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([] { return TitleScene::getInstance() && !main().loading; }, 12));
    stepSeconds(20);

    // Leaving at morale 125, the first million points a few minutes of the time away ahead.
    Game& g = game();
    const int64_t power = g.battlePower;
    ASSERT_GT(power, 0);
    g.morale = 125;
    data().saveData("MY_MORALE_SPEED", 125);
    g.score = Game::COIN_MILESTONES[0] - power * 60;
    const int64_t score = g.score;
    const int32_t recharge = g.rechargeTimeLeft;
    ASSERT_EQ(g.spUnitCount, 12);
    // A monster that regains more than it loses: it lives through the time away.
    const int64_t hp = 20;
    const int64_t regen = 30;
    saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", g.bossLevel), hp);
    saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", regen * 30);
    bridge_test::takeCalls();
    engine::Random::script({100, 3700, 300});
    app().applicationDidEnterBackground();

    const Calls calls = game_test::bridgeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "cancelAllNotifications");
    EXPECT_TRUE(
        has(calls, scheduled("The morale is low! Come back and give them a push!", 0, 25 * 180 + 18000)));
    // Missiles at 100 s and 3600 + 100 s; row 1 hit an hour after the last, its fireball's fall
    // (3 - 1 - 1) x 3 + 5 s and 300 s.
    EXPECT_TRUE(has(calls, scheduled("All Auto Defense Missiles are used! Bases in danger!", 7, 3700)));
    EXPECT_TRUE(
        has(calls, scheduled("Warning: Forward base damaged. Repair immediately!", 3, 7200 + 8 + 300)));
    int milestone = -1;
    for (const std::string& made : calls) {
        const std::string prefix = "scheduleNotification|1 million battle points reached! Congratulations!|";
        if (made.rfind(prefix, 0) == 0) milestone = std::stoi(made.substr(made.find("|0|") + 3));
    }
    for (const std::string& made : calls)
        EXPECT_EQ(made.find("notificationStr[1]"), std::string::npos) << "the monster outlives the time away";
    EXPECT_GT(milestone, 0) << "the first million is announced";
    EXPECT_LT(milestone, 600);
    EXPECT_EQ(stored("LOCAL_TIME_BY_PHONE"), std::to_string(engine::Clock::now()));

    engine::Clock::advance(kAway);
    engine::testing::LogCapture log;
    app().applicationWillEnterForeground();
    step();
    EXPECT_EQ(log.count("catch-up: 10800 s away"), 1);
    EXPECT_TRUE(has(game_test::bridgeCalls(), "cancelAllNotifications")) << "what was announced is withdrawn";

    // The points of the 10800 s, every one of them before morale reached its floor.
    int64_t earned = 0;
    for (int64_t second = 0; second < kAway; ++second)
        earned += time_away::creditPerSecond(power, time_away::moraleAfter(125, static_cast<float>(second)));
    EXPECT_EQ(g.score, score + earned);
    EXPECT_TRUE(g.coinShown[0]) << "the million announced was reached";
    // 25 points of morale in 4500 s, then 6300 s at one per 360 s: 82.5.
    EXPECT_EQ(g.morale, 82);
    // The first call after the recharge left, then one an hour.
    const int64_t over = kAway - recharge;
    EXPECT_EQ(g.spUnitCount, 12 + over / 3600 + 1);
    EXPECT_EQ(g.rechargeTimeLeft, 3600 - over % 3600);
    EXPECT_EQ(g.defenseLevel, 0) << "both missiles were spent";
    EXPECT_TRUE(g.categoryDisabled[1]) << "row 1 was hit";
    EXPECT_FALSE(g.categoryDisabled[2]);
    const int64_t tail = kAway - (125 - 50);
    const int64_t hpAfter = time_away::monsterHpOverTail(
        time_away::monsterHpOverSpan(hp, power, 125, regen, kAway), power, regen, tail);
    ASSERT_GT(hpAfter, hp);
    // It regained past its maximum: the monster, and the store with it, hold the maximum.
    ASSERT_GT(hpAfter, lm().bossAI->NowBossMaxHp());
    const int64_t held = lm().bossAI->NowBossMaxHp();
    EXPECT_EQ(lm().bossAI->NowBossHp(), held);
    EXPECT_EQ(stored(indexedKey("MY_BOSS_HP_BY_LEVEL", g.bossLevel)), std::to_string(held));

    // Back again with no departure in between: nothing more is replayed.
    const int32_t callsHeld = g.spUnitCount;
    engine::Clock::advance(kAway);
    app().applicationWillEnterForeground();
    step();
    EXPECT_EQ(log.count(" s away"), 1);
    EXPECT_EQ(g.morale, 82);
    EXPECT_EQ(g.spUnitCount, callsHeld);
}

}  // namespace
