#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/bases/ForwardBaseRow.h"
#include "game/bases/Level10.h"
#include "game/bases/PopUpDialogForLayer.h"
#include "game/services/AudioManager.h"
#include "game/services/DataManager.h"
#include "tests/game/GameTestSupport.h"

namespace bases_test {

constexpr float kFrame = 1.0f / 60;
using engine::testing::LogCapture;

// Every value in the store, key by key, read straight from its database file.
inline std::map<std::string, std::string> storedValues() {
    engine::KeyValueStore::getInstance().flush();
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    std::string path = engine::FileAccess::getWritablePath() + "store.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values[key ? key : ""] = value ? value : "";
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return values;
}

// The keys whose stored value differs from the snapshot, with their new values.
inline std::map<std::string, std::string> writtenSince(const std::map<std::string, std::string>& before) {
    std::map<std::string, std::string> written;
    for (const auto& [key, value] : storedValues()) {
        auto old = before.find(key);
        if (old == before.end() || old->second != value) written[key] = value;
    }
    return written;
}

// The battlefield's owner as far as the rows and the dialog need one: it keeps the nine rows and
// the top wall on a battle layer, redraws them after a purchase and runs the frame in the owner's
// order (attack sum, depths, dialog, damage checks, a pending request).
class TestBattlefield : public BaseDialogOwner {
public:
    void build(engine::Layer* layer) {
        for (int n = 1; n <= 9; ++n)
            rows.push_back(std::make_unique<ForwardBaseRow>(n));
        for (int n = 1; n <= 9; ++n)
            rows[n - 1]->init(layer, n);
        top.init(layer, 10);
        dialog.owner = this;
        dialog.init();
        layer->getParent()->addChild(dialog.rootNode.get(), 2510);
        stage(Game::getInstance()->enableLevel);
        for (auto& row : rows)
            row->disableCategory(false);
    }

    void stage(int level) {
        for (auto& row : rows)
            row->setVisableByEnableLevel(level);
        top.setVisableByEnableLevel(level);
    }

    void tick() {
        Game& game = *Game::getInstance();
        int64_t sum = 0;
        for (auto& row : rows)
            sum += row->getAttackBySecond();
        attackSum = sum;
        for (auto& row : rows)
            row->ChangeForwardByZ();
        dialog.update();
        for (auto& row : rows)
            row->disableCategory(true);
        if (game.popupRequest >= 0) {
            dialog.show(game.popupRequest);
            game.popupRequest = -1;
        }
    }

    void updateLayerInfo() override {
        ++redraws;
        for (auto& row : rows)
            row->isBuild();
        for (auto& row : rows)
            row->BuildForward();
        top.BuildForward();
    }
    void changeCannonByLevel(int cannonType) override { cannonTypes.push_back(cannonType); }
    bool isRestPopupShown() const override { return false; }

    ForwardBaseRow& row(int n) { return *rows[n - 1]; }

    std::vector<std::unique_ptr<ForwardBaseRow>> rows;
    Level10 top;
    PopUpDialogForLayer dialog;
    int64_t attackSum = 0;
    int redraws = 0;
    std::vector<int> cannonTypes;
};

// A fresh driver (set clock, empty store, null audio whose sounds last 10 s, so the effects a
// test plays stay listed) with a loaded Game, an empty battle layer on stage and no battlefield
// until the test builds one, after setting up Game as the saved game would.
class BasesTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { stop(); }

    void start(const engine::testing::DriverOptions& options) {
        stop();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Null);
        driver_.emplace(options);
        writeSounds();
        Game::getInstance()->initData();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        driver_->runScene(scene_);
    }

    void stop() {
        field_.reset();
        forgetSingletons();
        driver_.reset();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Automatic);
    }

    static void forgetSingletons() { game_test::forgetGameSingletons(); }

    // The sounds the game plays, as files of the temporary folder on the search path.
    void writeSounds() {
        const std::string dir = driver_->tempDir() + "/sounds/SFX/";
        engine::FileAccess::createDirectory(dir);
        for (const char* name :
             {"menu_in_out", "add_base", "build_repair_base", "purchase_fail", "explosion_small"})
            engine::FileAccess::writeDataToFile(std::vector<uint8_t>(16000 * 10, 0), dir + name + ".mp3");
        engine::FileAccess::addSearchPath(driver_->tempDir());
    }

    // The effects played since the last call, oldest first, without the folder.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> names;
        for (const AudioManager::Effect& effect : AudioManager::getInstance()->getEffects())
            names.push_back(effect.file.substr(effect.file.rfind('/') + 1));
        AudioManager::getInstance()->stopAll();
        return names;
    }

    TestBattlefield& buildField() {
        field_ = std::make_unique<TestBattlefield>();
        field_->build(layer_);
        return *field_;
    }

    // Frames in which the owner's tick runs first.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (field_) field_->tick();
            driver_->step(1, kFrame);
        }
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }

    static Game& game() { return *Game::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }
    engine::testing::Driver& driver() { return *driver_; }
    engine::Layer* layer() const { return layer_; }
    TestBattlefield& field() { return *field_; }
    PopUpDialogForLayer& dialog() { return field_->dialog; }

    static void setTutorialStatus(int status) { data().saveData("DATA_SAVE_TUTORIAL_STATUS", status); }
    static int tutorialStatus() { return data().loadData("DATA_SAVE_TUTORIAL_STATUS", 0); }
    // A touch at a design point, for handlers called directly.
    static engine::RefPtr<engine::Touch> touchAt(engine::Vec2 point) {
        return engine::Touch::create(0, engine::Director::getInstance()->convertToUI(point));
    }

    std::optional<engine::testing::Driver> driver_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    std::unique_ptr<TestBattlefield> field_;
};

}  // namespace bases_test
