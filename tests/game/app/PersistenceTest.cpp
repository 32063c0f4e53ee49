// A store written by one process is read back by the next: the child saves the record and ends
// (on its own, or killed right after its last save); the parent starts afresh on the same files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/StringUtils.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"
#include "tests/game/GameTestSupport.h"

using engine::formatString;

namespace {

constexpr int64_t kFirstLaunch = 1700000000;

// Small amounts such as 3001 for n = 3, except n = 10, whose 123456789012345 would be cut short if
// the save or the load went through 32 bits.
int64_t repairCostOf(int n) {
    return n == 10 ? 123456789012345 : n * 1000 + 1;
}

// The values a first session leaves, saved through the keys their owners use.
void playAndSave(Game& g) {
    DataManager& data = *DataManager::getInstance();
    g.initData();
    for (int n = 0; n < 11; ++n) {
        // Gives 2 for n = 0, then 3, 6 and so on to 27 for 1 to 9, and 0 for 10, so most mixed-up
        // indexes show. expectSaved repeats the formula; change both together.
        g.baseLevel[n] = n == 0 ? 2 : (n < 10 ? n * 3 : 0);
        g.categoryDisabled[n] = n % 2 == 1;
        data.saveData(formatString("DATA_SAVE_USER_LATER_LEVEL_[%d]", n), g.baseLevel[n]);
        data.saveData(formatString("DATA_SAVE_USER_DISABLE_CATEGORY_[%d]", n), g.categoryDisabled[n]);
    }
    for (int n = 1; n < 11; ++n) {
        // One k of each n is true: k = 2 for n = 1, k = 1 for n = 2, k = 0 for n = 3.
        for (int k = 0; k < 3; ++k)
            data.saveData(formatString("DATA_UNLOCK_LIST_[%d]_[%d]", n, k), (n + k) % 3 == 0);
        data.saveData(formatString("DATA_SAVE_USER_NEED_POWER_[%d]", n),
                      formatString("%lld", static_cast<long long>(repairCostOf(n))));
    }
    data.saveData("DATA_SAVE_USER_ENABLED_LATER", 6);
    data.saveData("DATA_SAVE_USER_AddBossLv", 7);
    data.saveData("DEFENSE_LEVEL", 4);
    data.saveData("TOTAL_CAN_USE_UNIT", 13);
    data.saveData("MY_SAVED_TIME_GAME_FLAG", false);
    data.saveData("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", "42");

    g.addCoin(12345678901234);
    g.totalCasualties = 31337;
    g.battlePower = 9876543210;
    g.rechargeTimeLeft = 1799;
    // Comes last: the coins, casualties, battle power and recharge time above get no saveData call
    // here, so this is what has to store them.
    g.SaveProcess();
}

void expectSaved(const Game& g) {
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(g.baseLevel[n], n == 0 ? 2 : (n < 10 ? n * 3 : 0)) << n;
        EXPECT_EQ(g.categoryDisabled[n], n % 2 == 1) << n;
    }
    for (int n = 1; n < 11; ++n) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(g.upgradeBought[n][k], (n + k) % 3 == 0) << n << "," << k;
        EXPECT_EQ(g.repairCost[n], repairCostOf(n)) << n;
    }
    EXPECT_EQ(g.enableLevel, 6);
    EXPECT_EQ(g.bossLevel, 7);
    EXPECT_EQ(g.defenseLevel, 4);
    EXPECT_EQ(g.spUnitCount, 13);
    EXPECT_FALSE(g.offlineCatchUpDone);
    EXPECT_EQ(g.totalCannonAttack, 42);
    EXPECT_EQ(g.score, 12345678901234);
    EXPECT_EQ(g.totalScore, 12345678901234);
    for (bool shown : g.coinShown)
        EXPECT_TRUE(shown);
    EXPECT_EQ(g.totalCasualties, 31337);
    EXPECT_EQ(g.battlePower, 9876543210);
    EXPECT_EQ(g.rechargeTimeLeft, 1799);
    // The load runs an hour after kFirstLaunch, so this holds only if the time came from the store
    // and not from the clock.
    EXPECT_EQ(g.firstStartTime, kFirstLaunch);
    EXPECT_FALSE(g.firstStartGame);
}

class PersistenceTest : public game_test::GameFixture {};

TEST_F(PersistenceTest, TheNextProcessLoadsWhatTheLastOneSaved) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed after saving" : "exited after saving");
        engine::testing::DriverOptions options;
        options.clock = kFirstLaunch;
        start(options);
        // Nothing may hold the database open across the fork.
        engine::KeyValueStore::destroyInstance();

        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            playAndSave(*Game::getInstance());
            // _exit skips exit handlers and static destructors, so the data must already be stored
            // when playAndSave returns.
            if (!killed) _exit(0);
            char done = 1;
            if (write(saved[1], &done, 1) != 1) _exit(2);
            for (;;)
                pause();
        }
        // The parent's copy of the write end has to go, or the read below would wait forever if
        // the child ended without writing its byte.
        close(saved[1]);
        int status = 0;
        if (killed) {
            char done = 0;
            ASSERT_EQ(read(saved[0], &done, 1), 1);
            // The byte has arrived, so the saves are finished. SIGKILL can't be caught, which
            // leaves the child no chance to tidy up.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        close(saved[0]);

        engine::Clock::set(kFirstLaunch + 3600);
        // playAndSave changed only the child's copy of memory, so what expectSaved finds here has
        // to come from the files.
        Game::getInstance()->initData();
        expectSaved(*Game::getInstance());
    }
}

}  // namespace
