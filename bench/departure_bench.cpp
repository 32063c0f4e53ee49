// Leaving the app at its most costly: morale 150, so a 27,000-second forecast, with every row
// built and the monster alive through the whole span, 10 missiles and 5 row hits to draw, all in
// one commit. Without a JVM the bridge's notification calls return at once, so this is the
// forecast and the store.
#include <benchmark/benchmark.h>

#include "engine/testing/Driver.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace {

void BM_DepartureAtTopMorale(benchmark::State& state) {
    engine::testing::Driver driver;
    DataManager& data = *DataManager::getInstance();
    saveTutorialStatus(TutorialStatus::Finished);
    data.saveData("MY_MORALE_SPEED", 150);
    // At most 1.5 x 10^7 a second against 10^13: alive at the end of the span.
    saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", 10), 10'000'000'000'000);
    saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", 3'000'000);
    Game& game = *Game::getInstance();
    game.bossLevel = 10;
    game.enableLevel = 10;
    game.defenseLevel = 10;
    game.battlePower = 100'000'000;
    for (int row = 1; row <= 10; ++row)
        game.baseLevel[row] = 30;
    for (auto _ : state) {
        // Each departure saves a new score, as after a few seconds of battle.
        game.score += 10;
        game.saveData();
    }
    Game::destroyInstance();
    DataManager::destroyInstance();
}
BENCHMARK(BM_DepartureAtTopMorale)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
