#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"
#include "game/services/Settings.h"
#include "tests/game/GameTestSupport.h"

namespace state_test {

using engine::testing::LogCapture;

// Every test starts on a fresh driver (set clock and zone, empty store in a temporary folder) with
// no Game, DataManager or settings left over from the one before.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override { restart({}); }
    void TearDown() override {
        forgetSingletons();
        driver_.reset();
    }

    void restart(const engine::testing::DriverOptions& options) {
        forgetSingletons();
        driver_.reset();
        driver_.emplace(options);
    }

    static void forgetSingletons() { game_test::forgetGameSingletons(); }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }

    static void writeWritableFile(const std::string& name, const std::string& content) {
        std::string path = engine::FileAccess::getWritablePath() + name;
        std::ofstream(path, std::ios::binary) << content;
    }

    std::optional<engine::testing::Driver> driver_;
};

}  // namespace state_test
