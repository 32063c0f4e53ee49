// One frame of the main scene as a player plays it: stage 10 after a long game, every row built,
// the soldier pools busy, the HUD refreshed, the tutorial over. Over the null renderer it is the
// game's logic; on the headless GL surface it is the logic and the drawing, waited for by a
// one-pixel read-back. A third run keeps the share cooldown running, so every frame also stores
// "SCREEN_CAPTURE_COURT". Every frame also reads the tutorial status from the store (measured
// alone below).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>
#include <optional>

#include "Stage10Store.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SurfaceHeadless.h"
#include "engine/testing/Driver.h"
#include "game/app/Game.h"
#include "game/battle/BossAI.h"
#include "game/battle/CharAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/TitleScene.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class MainSceneAtStage10 {
public:
    // The renderer, when given, draws every frame.
    explicit MainSceneAtStage10(std::unique_ptr<engine::GLRenderer> renderer = nullptr) {
        if (renderer) {
            renderer_ = renderer.get();
            driver_.director()->setRenderer(std::move(renderer));
        }
        saveStage10Game();
        Game& game = *Game::getInstance();
        game.init();
        game.firstStartGame = false;
        driver_.runScene(TitleScene::scene());
        // The loading screen's 5 s, then until the spawns have filled the field pool.
        driver_.stepSeconds(25, kFrame);
    }
    void frames(int count) { driver_.step(count, kFrame); }
    TitleScene& scene() { return *TitleScene::getInstance(); }
    engine::GLRenderer* renderer() const { return renderer_; }
    int busySoldiers() {
        int busy = 0;
        for (auto& soldier : scene().gameNode->layerManager->fieldSoldiers)
            busy += soldier->state != CharAI::kFree ? 1 : 0;
        return busy;
    }

private:
    engine::testing::Driver driver_;
    engine::GLRenderer* renderer_ = nullptr;
};

void report(benchmark::State& state, MainSceneAtStage10& field) {
    state.counters["busy_field_soldiers"] = field.busySoldiers();
    state.counters["stage"] = Game::getInstance()->bossLevel;
}

// The native side's own memory in a full battle, without a GL driver: the heap in use, and the
// process's peak so far (this benchmark runs first, so the peak is its own).
void reportMemory(benchmark::State& state) {
    state.counters["heap_in_use_MiB"] = static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_MainSceneFrameLogic(benchmark::State& state) {
    MainSceneAtStage10 field;
    for (auto _ : state)
        field.frames(1);
    report(state, field);
    reportMemory(state);
}
BENCHMARK(BM_MainSceneFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_MainSceneFrameWithShareCooldown(benchmark::State& state) {
    MainSceneAtStage10 field;
    field.scene().captureCooldown = 3600;
    for (auto _ : state)
        field.frames(1);
    report(state, field);
}
BENCHMARK(BM_MainSceneFrameWithShareCooldown)->Unit(benchmark::kMicrosecond);

void BM_MainSceneFrameDrawn(benchmark::State& state) {
    auto surface = engine::HeadlessSurface::create(640, 960);
    if (!surface) {
        state.SkipWithError("no headless OpenGL ES on this machine");
        return;
    }
    auto renderer = engine::GLRenderer::create(std::move(surface));
    if (!renderer) {
        state.SkipWithError("the GL renderer cannot start");
        return;
    }
    MainSceneAtStage10 field(std::move(renderer));
    engine::Image pixel;
    // The set-up's frames were never waited for: the first timed frame must not pay for them all.
    field.renderer()->readPixels(1, 1, pixel);
    for (auto _ : state) {
        field.frames(1);
        field.renderer()->readPixels(1, 1, pixel);
    }
    report(state, field);
    state.counters["draw_calls"] = static_cast<double>(field.renderer()->lastFrameDrawCalls());
}
BENCHMARK(BM_MainSceneFrameDrawn)->Unit(benchmark::kMillisecond);

// The return's replay of the time away, at the slowest: morale 150, and a monster that regains a
// little more than it loses at that morale, so that neither its death nor a steady HP ends the
// replay early.
void catchUp(benchmark::State& state, int64_t away) {
    MainSceneAtStage10 field;
    Game& game = *Game::getInstance();
    DataManager& data = *DataManager::getInstance();
    const int64_t damagePerCycle = game.battlePower * 150 / 100 / 10 * 5;
    for (auto _ : state) {
        state.PauseTiming();
        game.offlineCatchUpDone = false;
        game.morale = 150;
        data.saveData("MY_SAVED_TIME_GAME_FLAG", false);
        saveStoredCounter("LOCAL_TIME_BY_PHONE", engine::Clock::now() - away);
        saveStoredCounter(indexedKey("MY_BOSS_HP_BY_LEVEL", game.bossLevel), 10 * damagePerCycle);
        saveStoredCounter("MY_BOSS_HP_RECOVER_TIME", (damagePerCycle + 1) * 30);
        state.ResumeTiming();
        field.scene().checkSaveProcress();
    }
    state.counters["monster_hp"] =
        static_cast<double>(field.scene().gameNode->layerManager->bossAI->NowBossHp());
}

void BM_CatchUp30Days(benchmark::State& state) {
    catchUp(state, 30 * 86400);
}
BENCHMARK(BM_CatchUp30Days)->Unit(benchmark::kMillisecond);

void BM_CatchUp8Hours(benchmark::State& state) {
    catchUp(state, 8 * 3600);
}
BENCHMARK(BM_CatchUp8Hours)->Unit(benchmark::kMillisecond);

// The tutorial driver reads the stored status every frame: from the store's memory, never the disk.
void BM_TutorialStatusRead(benchmark::State& state) {
    engine::testing::Driver driver;
    saveTutorialStatus(TutorialStatus::Finished);
    for (auto _ : state)
        benchmark::DoNotOptimize(tutorialStatus());
}
BENCHMARK(BM_TutorialStatusRead)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
