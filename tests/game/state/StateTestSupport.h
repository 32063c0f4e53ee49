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
#include "game/app/Game.h"
#include "game/app/Settings.h"
#include "game/services/DataManager.h"

namespace state_test {

// Collects log lines for its lifetime.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int countContaining(const std::string& fragment) const {
        int count = 0;
        for (const std::string& line : lines_)
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    engine::LogSink previous_;
    std::vector<std::string> lines_;
};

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

    static void forgetSingletons() {
        Game::destroyInstance();
        DataManager::destroyInstance();
        Settings::resetForTests();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }

    static void writeWritableFile(const std::string& name, const std::string& content) {
        std::string path = engine::FileAccess::getWritablePath() + name;
        std::ofstream(path, std::ios::binary) << content;
    }

    std::optional<engine::testing::Driver> driver_;
};

}  // namespace state_test
