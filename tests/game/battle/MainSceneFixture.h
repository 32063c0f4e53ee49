#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "game/battle/GameNode.h"
#include "game/battle/LayerManager.h"
#include "game/battle/TitleScene.h"
#include "tests/game/GameTestSupport.h"

namespace battle_test {

// The loading screen's frames: it ends on the 300th frame after the build.
constexpr int kLoadingFrames = 300;

// The main scene on the test driver, built as a saved game starts it.
class MainSceneFixture : public game_test::GameFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        game().initData();
    }

    // Runs a new main scene with the tutorial at the status (none stored: a first start), the
    // monster already standing. The build's first frame has run.
    TitleScene& build(std::optional<int> status = 20) {
        if (status) setTutorialStatus(*status);
        data().saveData(indexedKey("MY_BOSS_Created_BY_LEVEL", game().bossLevel), false);
        driver().runScene(TitleScene::scene());
        return *TitleScene::getInstance();
    }
    // The same, on to the frame that ends the loading screen.
    TitleScene& buildPastLoading(std::optional<int> status = 20) {
        TitleScene& scene = build(status);
        step(kLoadingFrames - 1);
        return scene;
    }

    static TitleScene& scene() { return *TitleScene::getInstance(); }
    static LayerManager& field() { return *scene().gameNode->layerManager; }
    static GameNode& view() { return *scene().gameNode; }
    static engine::Vec2 onScreen(engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    static bool shows(engine::Sprite* sprite, const std::string& file) {
        return sprite->getTexture() &&
               sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
};

}  // namespace battle_test
