#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/storage/FileAccess.h"
#include "game/screens/KillBossScene.h"
#include "game/screens/ListNode.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {

// Music files of a minute each in the driver's folder, so the null audio plays them.
inline void writeMusic(engine::testing::Driver& driver, std::initializer_list<const char*> names) {
    const std::string dir = driver.tempDir() + "/sounds/BGM/";
    engine::FileAccess::createDirectory(dir);
    for (const char* name : names)
        engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 60, 0), dir + name);
    engine::FileAccess::addSearchPath(driver.tempDir());
}

// The to-do page with its popup over it on the scene, the scene run and the page shown at the top
// of its list.
inline std::unique_ptr<listNode> showTodoList(engine::testing::Driver& driver, engine::Scene* scene) {
    auto page = std::make_unique<listNode>();
    page->init();
    scene->addChild(page->rootNode.get(), 0);
    scene->addChild(page->popupRoot, 1);
    driver.runScene(scene);
    page->show();
    driver.step();
    return page;
}

// The first child of the scene that is a T, or null.
template <typename T>
T* layerOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// The victory screen and the ending over a plain scene standing in for the battle, with their
// music on file and the game's state loaded from an empty store.
template <typename Fixture>
class OverBattle : public Fixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        Fixture::start(options);
        writeMusic(this->driver(), {"victory02.mp3", "ED.mp3", "disc_scratch.mp3"});
        this->game().initData();
        battle_ = engine::Scene::create();
        battle_->setName("battle");
        this->driver().runScene(battle_);
    }

    static engine::Director& director() { return *engine::Director::getInstance(); }
    static engine::Scene* running() { return director().getRunningScene(); }
    bool onBattle() const { return running() == battle_ && director().getSceneStackSize() == 1; }

    // Pushes the victory screen over a render of the battle and steps it on stage.
    KillBossScene& pushVictory(float shareCooldown = 0) {
        auto* frame = engine::RenderTexture::create(640, 960);
        director().pushScene(KillBossScene::scene(frame->getTexture(), shareCooldown));
        this->step();
        return *layerOf<KillBossScene>(running());
    }

    engine::Scene* battle_ = nullptr;
};

}  // namespace game_test
