#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/testing/Driver.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/battle/BossAI.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "game/ui/PagedScrollView.h"
#include "tests/game/GameTestSupport.h"

namespace battlefield_test {

constexpr float kFrame = 1.0f / 60;

// The main scene as far as the battle view needs one: it hears the touches the scroll view takes
// and passes them to the battle view; its own swallowing listener does the same with the touches
// the view leaves alone, as the real one does.
class MainSceneDouble : public TouchableLayer {
public:
    static MainSceneDouble* create() { return engine::createAutoreleased<MainSceneDouble>(); }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
        ++forwarded;
        return view && view->onTouchBegan(touch, event);
    }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override {
        if (view) view->onTouchMoved(touch, event);
    }
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override {
        if (view) view->onTouchEnded(touch, event);
    }
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override {
        if (view) view->onTouchCancelled(touch, event);
    }

    GameNode* view = nullptr;
    int forwarded = 0;
    int ownListener = 0;
};

struct BuildOptions {
    int tutorialStatus = 20;
    // Frames run the battle view's update, as the main scene's driver does.
    bool drive = true;
    // The monster makes no entrance; it stands at its resting point at once.
    bool entrance = false;
    // The scene runs a first frame; without it nothing on the battlefield has moved yet.
    bool run = true;
};

// A fresh driver (set clock, empty store, null audio), a loaded Game at morale 100, then the
// battle view on the stand-in main scene once a test has set up what it needs.
class BattlefieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        forgetSingletons();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Null);
        driver_.emplace();
        game().initData();
        game().morale = 100;
    }

    void TearDown() override {
        view_.reset();
        forgetSingletons();
        driver_.reset();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Automatic);
    }

    static void forgetSingletons() { game_test::forgetGameSingletons(); }

    void build(BuildOptions options = {}) {
        data().saveData("DATA_SAVE_TUTORIAL_STATUS", options.tutorialStatus);
        if (!options.entrance)
            data().saveData("MY_BOSS_Created_BY_LEVEL_[" + std::to_string(game().bossLevel) + "]", false);
        scene_ = engine::Scene::create();
        main_ = MainSceneDouble::create();
        scene_->addChild(main_);
        auto* own = engine::EventListenerTouchOneByOne::create();
        own->setSwallowTouches(true);
        own->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            ++main_->ownListener;
            return view_->onTouchBegan(touch, event);
        };
        own->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
            view_->onTouchMoved(touch, event);
        };
        own->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            view_->onTouchEnded(touch, event);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(own,
                                                                                                      main_);
        owner_.touches = main_;
        owner_.tutorialFinished = options.tutorialStatus >= 20;
        view_ = std::make_unique<GameNode>(owner_);
        main_->view = view_.get();
        view_->init();
        main_->addChild(view_->rootNode.get(), 0);
        main_->addChild(lm().popUpDialog->rootNode.get(), 2510);
        if (options.drive) main_->schedule([this](float dt) { view_->update(dt); }, "battle view");
        if (options.run) driver_->runScene(scene_);
    }

    static Game& game() { return *Game::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }
    engine::testing::Driver& driver() { return *driver_; }
    GameNode& view() { return *view_; }
    LayerManager& lm() { return *view_->layerManager; }
    BossAI& boss() { return *lm().bossAI; }
    MainSceneDouble& mainScene() { return *main_; }

    void step(int frames = 1) { driver_->step(frames, kFrame); }
    void stepSeconds(double seconds) { driver_->stepSeconds(seconds, kFrame); }
    // The screen point of a battle-layer point with the view where it is now.
    engine::Vec2 onScreen(engine::Vec2 battlefieldPoint) {
        return battlefieldPoint + engine::Vec2(0, view().GetOffsetY());
    }
    static int tutorialStatus() { return data().loadData("DATA_SAVE_TUTORIAL_STATUS", 0); }

    std::optional<engine::testing::Driver> driver_;
    engine::Scene* scene_ = nullptr;
    MainSceneDouble* main_ = nullptr;
    game_test::TestBattleOwner owner_;
    std::unique_ptr<GameNode> view_;
};

}  // namespace battlefield_test
