#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "game/battle/GameNode.h"
#include "game/ui/PagedScrollView.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace battle_test {

using game_test::kFrame;
using game_test::LogCapture;

// The battlefield's pieces on the real LayerManager, with a loaded Game at morale 100.
class BattleTest : public game_test::BattlefieldFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        BattlefieldFixture::start(options);
        game().morale = 100;
    }

    // Battlefield touches reach the owner with the battle view's scroll offset.
    void routeTouchesToTheBattlefield(float offsetY) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, offsetY](engine::Touch* touch, engine::Event* event) {
            return field().onTouchBegan(touch, event, offsetY);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer());
    }
};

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

// The whole battle view on the stand-in main scene, built once a test has set up what it needs,
// with a loaded Game at morale 100.
class BattlefieldTest : public game_test::GameFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        game().initData();
        game().morale = 100;
    }
    void stop() override {
        view_.reset();
        GameFixture::stop();
    }

    void build(BuildOptions options = {}) {
        setTutorialStatus(options.tutorialStatus);
        if (!options.entrance)
            data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
        scene_ = engine::Scene::create();
        main_ = MainSceneDouble::create();
        scene_->addChild(main_);
        auto* own = engine::EventListenerTouchOneByOne::create();
        own->setSwallowTouches(true);
        own->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            ++main_->ownListener;
            return view_ && view_->onTouchBegan(touch, event);
        };
        own->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
            if (view_) view_->onTouchMoved(touch, event);
        };
        own->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            if (view_) view_->onTouchEnded(touch, event);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(own,
                                                                                                      main_);
        owner_.touches = main_;
        owner_.tutorialFinished = options.tutorialStatus >= TutorialStatus::Finished;
        view_ = std::make_unique<GameNode>(owner_);
        main_->view = view_.get();
        view_->init();
        main_->addChild(view_->rootNode.get(), 0);
        main_->addChild(lm().popUpDialog->rootNode.get(), 2510);
        if (options.drive) main_->schedule([this](float dt) { view_->update(dt); }, "battle view");
        if (options.run) driver_->runScene(scene_);
    }

    // What the main scene does when it lets its battle view go and keeps the view's root: it stops
    // driving the view and passing touches to it, then destroys it.
    void dropView() {
        main_->unschedule("battle view");
        main_->view = nullptr;
        view_.reset();
    }

    GameNode& view() { return *view_; }
    LayerManager& lm() { return *view_->layerManager; }
    BossAI& boss() { return *lm().bossAI; }
    MainSceneDouble& mainScene() { return *main_; }

    // The screen point of a battle-layer point with the view where it is now.
    engine::Vec2 onScreen(engine::Vec2 battlefieldPoint) {
        return battlefieldPoint + engine::Vec2(0, view().GetOffsetY());
    }

    game_test::TestBattleOwner owner_;
    engine::Scene* scene_ = nullptr;
    MainSceneDouble* main_ = nullptr;
    std::unique_ptr<GameNode> view_;
};

}  // namespace battle_test
