#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/BossAI.h"
#include "game/battle/MainLayer.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "tests/game/GameTestSupport.h"

namespace battle_test {

constexpr float kFrame = 1.0f / 60;

using engine::testing::LogCapture;

// Every test starts on a fresh driver (set clock, empty store, null audio) with a loaded Game at
// morale 100 and an empty battle layer on stage. The fixture stands in for the battlefield's owner
// where a test needs one: it adds the monster's nodes as the owner does, ticks the mother base
// first in every frame, applies Game::cannonFired to the monster on the next tick and forwards
// touches with the battle view's scroll offset.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { stop(); }

    void start(const engine::testing::DriverOptions& options) {
        forgetSingletons();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Null);
        driver_.emplace(options);
        game().initData();
        game().morale = 100;
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        driver_->runScene(scene_);
    }

    void stop() {
        boss_.reset();
        base_.reset();
        forgetSingletons();
        driver_.reset();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Automatic);
    }

    static void forgetSingletons() { game_test::forgetGameSingletons(); }

    static Game& game() { return *Game::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }
    engine::testing::Driver& driver() { return *driver_; }
    engine::Layer* layer() const { return layer_; }

    void step(int frames = 1) { driver_->step(frames, kFrame); }
    void stepSeconds(double seconds) { driver_->stepSeconds(seconds, kFrame); }

    // The monster of number n with its nodes on the battle layer, at the owner's z orders. Without
    // entrance it stands at its resting point at once.
    BossAI& addMonster(int n, bool entrance = false) {
        if (!boss_) {
            boss_ = std::make_unique<BossAI>(owner_);
            boss_->init();
        }
        std::string entranceKey = "MY_BOSS_Created_BY_LEVEL_[" + std::to_string(n) + "]";
        if (!entrance) data().saveData(entranceKey, false);
        BossAI& boss = *boss_;
        int level = game().enableLevel;
        engine::Sprite* monster = boss.create(n);
        float h = monster->getContentSize().height;
        float z = static_cast<float>(level * 250 + 2950) -
                  ((static_cast<float>(level * 250 + 805) - h * 0.5f) - 2500) +
                  static_cast<float>(boss.AddLayerY());
        layer_->addChild(monster, static_cast<int>(z));
        layer_->addChild(boss.createShadow(n), 2500);
        layer_->addChild(boss.createHpBar(n), level * 250 + 1155);
        layer_->addChild(boss.createShield(n), static_cast<int>(z + 100));
        boss.PlayIdleAnimation();
        layer_->addChild(boss.SetUpEnemyAttackMenu(), 7155);
        if (data().loadData(entranceKey, true)) boss.moveToCreatePoint();
        data().saveData(entranceKey, false);
        return boss;
    }

    MainLayer& addMotherBase() {
        base_ = std::make_unique<MainLayer>();
        base_->init(layer_, 0);
        return *base_;
    }

    // The owner's battle tick, as far as these objects take part in it.
    void startOwnerTick() {
        layer_->schedule(
            [this](float dt) {
                if (base_) base_->update(dt);
                if (game().cannonFired && boss_) {
                    boss_->cannonAttack();
                    game().cannonFired = false;
                }
            },
            "owner tick");
    }

    // Battlefield touches reach the fireballs with the battle view's scroll offset.
    void routeTouchesToFireballs(float offsetY) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, offsetY](engine::Touch* touch, engine::Event* event) {
            return boss_ && boss_->onTouchBegan(touch, event, offsetY);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer_);
    }

    // A touch at a design point, for handlers called directly.
    static engine::RefPtr<engine::Touch> touchAt(engine::Vec2 point) {
        return engine::Touch::create(0, engine::Director::getInstance()->convertToUI(point));
    }

    static void setTutorialStatus(int status) { data().saveData("DATA_SAVE_TUTORIAL_STATUS", status); }
    static std::string stored(const std::string& key) { return data().loadData(key, "absent"); }

    std::optional<engine::testing::Driver> driver_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    game_test::TestBattleOwner owner_;
    std::unique_ptr<BossAI> boss_;
    std::unique_ptr<MainLayer> base_;
};

}  // namespace battle_test
