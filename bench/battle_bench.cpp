// The cost of the battle itself: one frame of the battle view on a full battlefield (stage 10,
// every row built, the soldier pools busy), and a minute of such frames, over the null renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "game/app/Game.h"
#include "game/battle/BattleOwner.h"
#include "game/battle/CharAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/services/DataManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The main scene as far as a battle that nobody touches needs one.
class Owner : public BattleOwner {
public:
    TouchableLayer* touchLayer() override { return nullptr; }
    void resetRestTimer() override {}
    bool isTutorialFinished() const override { return true; }
    void PrepareDialogAds() override {}
    bool isRestPopupShown() const override { return false; }
    void pushVictoryScreen(engine::Texture2D*) override {}
};

// A battlefield at stage 10 after a long game, driven as the main scene drives it.
class FullBattlefield {
public:
    FullBattlefield() {
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Null);
        Game& game = *Game::getInstance();
        game.initData();
        DataManager::getInstance()->saveData("DATA_SAVE_TUTORIAL_STATUS", 20);
        DataManager::getInstance()->saveData("MY_BOSS_Created_BY_LEVEL_[10]", false);
        game.morale = 120;
        game.firstStartGame = false;
        game.enableLevel = 10;
        game.bossLevel = 10;
        game.baseLevel[0] = 3;
        for (int n = 1; n <= 9; ++n)
            game.baseLevel[n] = 30;
        game.battlePower = 1'000'000;
        auto* scene = engine::Scene::create();
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        view_ = std::make_unique<GameNode>(owner_);
        view_->init();
        layer->addChild(view_->rootNode.get());
        layer->schedule([this](float dt) { view_->update(dt); }, "battle view");
        driver_.runScene(scene);
        // Until the spawns have filled the field pool as far as the deaths let them.
        driver_.stepSeconds(20, kFrame);
    }
    ~FullBattlefield() { view_.reset(); }
    void frames(int count) { driver_.step(count, kFrame); }
    int busySoldiers() const {
        int busy = 0;
        for (auto& soldier : view_->layerManager->fieldSoldiers)
            busy += soldier->state != CharAI::kFree ? 1 : 0;
        return busy;
    }

private:
    engine::testing::Driver driver_;
    Owner owner_;
    std::unique_ptr<GameNode> view_;
};

void BM_BattleFrame(benchmark::State& state) {
    FullBattlefield field;
    for (auto _ : state)
        field.frames(1);
    state.counters["busy_field_soldiers"] = field.busySoldiers();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleMinute(benchmark::State& state) {
    FullBattlefield field;
    for (auto _ : state)
        field.frames(3600);
    state.counters["busy_field_soldiers"] = field.busySoldiers();
}
BENCHMARK(BM_BattleMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
