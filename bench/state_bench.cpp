// The record's cost at start-up (every persisted value loaded) and at each 5-second save.
#include <benchmark/benchmark.h>

#include "engine/base/StringUtils.h"
#include "engine/testing/Driver.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"

namespace {

using engine::formatString;

// Every key initData reads holds a value, as after a long game.
void populate() {
    DataManager& data = *DataManager::getInstance();
    for (int n = 0; n < 11; ++n) {
        // Index 0 gets level 3 and 1 to 10 get 30; below, the even indices get a true flag and the
        // odd ones false.
        data.saveData(formatString("DATA_SAVE_USER_LATER_LEVEL_[%d]", n), n == 0 ? 3 : 30);
        data.saveData(formatString("DATA_SAVE_USER_DISABLE_CATEGORY_[%d]", n), n % 2 == 0);
    }
    for (int n = 1; n < 11; ++n) {
        // Ten indices with three flags each make 30 unlock keys.
        for (int k = 0; k < 3; ++k)
            data.saveData(formatString("DATA_UNLOCK_LIST_[%d]_[%d]", n, k), true);
        data.saveData(formatString("DATA_SAVE_USER_NEED_POWER_[%d]", n), "123456789");
    }
    data.saveData("DATA_SAVE_USER_ENABLED_LATER", 10);
    data.saveData("DATA_SAVE_USER_AddBossLv", 11);
    data.saveData("DEFENSE_LEVEL", 10);
    data.saveData("TOTAL_CAN_USE_UNIT", 20);
    data.saveData("MY_SAVED_TIME_GAME_FLAG", true);
    data.saveData("TOTAL_CANNON_ATTACK_IN_THIS_BATTLE", "321");
    // initData comes after the saves above because it loads them into the Game; the coins are then
    // added to the loaded object and written out by SaveProcess.
    Game* game = Game::getInstance();
    game->initData();
    game->addCoin(123456789012345);
    game->SaveProcess();
}

// The store is filled once, outside the timed loop, so each iteration measures only a reload into
// the same Game object.
void BM_InitDataOnAPopulatedStore(benchmark::State& state) {
    engine::testing::Driver driver;
    populate();
    for (auto _ : state)
        Game::getInstance()->initData();
    // The library may call this function several times while it settles the iteration count, so
    // both singletons are dropped for the next call to start with new ones.
    Game::destroyInstance();
    DataManager::destroyInstance();
}
BENCHMARK(BM_InitDataOnAPopulatedStore)->Unit(benchmark::kMicrosecond);

// Each save changes the counters, so every value is really written and flushed.
void BM_SaveProcess(benchmark::State& state) {
    engine::testing::Driver driver;
    populate();
    Game* game = Game::getInstance();
    for (auto _ : state) {
        game->addCoin(10);
        game->totalCasualties += 1;
        game->battlePower += 1;
        // Counts down and wraps at zero, so it differs at every save: 1 becomes 0, then 0 becomes
        // 3600.
        game->rechargeTimeLeft = game->rechargeTimeLeft > 0 ? game->rechargeTimeLeft - 1 : 3600;
        game->SaveProcess();
    }
    Game::destroyInstance();
    DataManager::destroyInstance();
}
BENCHMARK(BM_SaveProcess)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
