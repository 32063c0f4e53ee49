#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Texture2D.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/Level10.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/battle/BattleOwner.h"
#include "game/battle/BossAI.h"
#include "game/battle/LayerManager.h"
#include "game/battle/MainLayer.h"
#include "tests/game/GameTestSupport.h"

class TouchableLayer;

namespace game_test {

// The main scene as far as the battle asks anything of it: it counts what it is told and answers
// what the test sets.
class TestBattleOwner : public BattleOwner {
public:
    TouchableLayer* touchLayer() override { return touches; }
    void resetRestTimer() override { ++restTimerResets; }
    bool isTutorialFinished() const override { return tutorialFinished; }
    void PrepareDialogAds() override { ++dialogAdsPrepared; }
    bool isRestPopupShown() const override { return restPopupShown; }
    void pushVictoryScreen(engine::Texture2D* capture) override { victoryCaptures.push_back(capture); }

    TouchableLayer* touches = nullptr;
    bool tutorialFinished = false;
    bool restPopupShown = false;
    int restTimerResets = 0;
    int dialogAdsPrepared = 0;
    std::vector<engine::RefPtr<engine::Texture2D>> victoryCaptures;
};

// The battlefield as the battle view builds it, on a plain battle layer in a running scene: the
// real LayerManager (init, then addLayerByScene), with the base dialog over it at the main
// scene's z. It is built on the first field(), so a test first sets up Game as the saved game
// would; the monster of Game::bossLevel makes no entrance unless the test stores that it should.
// Nothing ticks it until the test calls startOwnerTick() (or sets tickOnBuild_), which runs
// LayerManager::update once a frame, as the battle view does.
class BattlefieldFixture : public GameFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        game().initData();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        driver_->runScene(scene_);
    }
    void stop() override {
        field_.reset();
        scene_ = nullptr;
        layer_ = nullptr;
        GameFixture::stop();
    }

    LayerManager& field() {
        if (!field_) buildField();
        return *field_;
    }
    // A battlefield afresh, from Game as it is now; one built before goes with its battle layer.
    void buildField() {
        std::string entrance = indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel);
        if (stored(entrance) == "absent") data().saveData(entrance, false);
        rebuild();
    }
    // A battlefield afresh whose monster is number n, as a saved game at that monster would
    // build it (what an earlier field() handed out goes with the old one). Without entrance the
    // monster stands at its resting point at once; with it, it walks in if its number has never
    // been made before.
    BossAI& addMonster(int n, bool entrance = false) {
        game().bossLevel = n;
        if (!entrance) data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", n), false);
        rebuild();
        return *field_->bossAI;
    }
    void startOwnerTick() {
        layer_->schedule([this](float dt) { field_->update(dt); }, "owner tick");
    }
    void stopOwnerTick() { layer_->unschedule("owner tick"); }

    engine::Layer* layer() const { return layer_; }
    BossAI& boss() { return *field().bossAI; }
    MainLayer& motherBase() { return *field().mainLayer; }
    ForwardBaseRow& row(int n) { return *field().row(n); }
    Level10& topWall() { return *field().topWall; }
    PopUpDialogForLayer& dialog() { return *field().popUpDialog; }
    // Opens the battlefield up to the stage, as a kill does.
    void stage(int level) {
        game().enableLevel = level;
        field().EnableCatByLv();
    }

    TestBattleOwner owner_;
    bool tickOnBuild_ = false;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    std::unique_ptr<LayerManager> field_;

private:
    void rebuild() {
        if (field_) {
            // One battlefield on stage at a time: the old one leaves the scene with its dialog.
            scene_->removeChild(field_->popUpDialog->rootNode.get());
            scene_->removeChild(layer_);
            layer_ = engine::Layer::create();
            scene_->addChild(layer_);
        }
        field_ = std::make_unique<LayerManager>(owner_);
        field_->init();
        field_->addLayerByScene(layer_);
        scene_->addChild(field_->popUpDialog->rootNode.get(), 2510);
        if (tickOnBuild_) startOwnerTick();
    }
};

}  // namespace game_test
