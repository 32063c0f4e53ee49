#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/image/Image.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

namespace game_test {

constexpr float kFrame = 1.0f / 60;
using engine::testing::LogCapture;

// Every singleton of the game forgotten, so the next use starts afresh from the store as it is
// (the test driver does the same when it is made and destroyed).
inline void forgetGameSingletons() {
    engine::destroyAllSingletons();
}

inline std::string storePath() {
    return engine::FileAccess::getWritablePath() + "store.sqlite";
}

// Every value in the store, key by key, read straight from its database file (and its log).
inline std::map<std::string, std::string> storedValues(const std::string& path = storePath()) {
    engine::KeyValueStore::getInstance().flush();
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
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

// A PNG of the size given, as a server would send it.
inline std::string pngOf(int width, int height) {
    engine::Image image{width, height,
                        std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4, 0x80)};
    std::vector<uint8_t> bytes = engine::encodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// Every game test starts here: a fresh driver (set clock and zone, seeded random source, empty
// store in a temporary folder, null audio) and, through it, no singleton left by an earlier test.
// The tests of services/ and ads/ use it as it is; those above add the game-state record
// (GameFixture, tests/game/GameTestSupport.h).
class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { stop(); }

    // Starts afresh on a new driver, as a new launch of the app on an empty store would.
    virtual void start(const engine::testing::DriverOptions& options) {
        stop();
        driver_.emplace(options);
    }
    virtual void stop() { driver_.reset(); }

    engine::testing::Driver& driver() { return *driver_; }
    static DataManager& data() { return *DataManager::getInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    void step(int frames = 1) { driver_->step(frames, kFrame); }
    void stepSeconds(double seconds) { driver_->stepSeconds(seconds, kFrame); }

    static void setTutorialStatus(int status) { saveTutorialStatus(status); }
    // The store's text under the key, or "absent".
    static std::string stored(const std::string& key) { return data().loadData(key, "absent"); }
    // A touch at a design point, for handlers called directly.
    static engine::RefPtr<engine::Touch> touchAt(engine::Vec2 point) {
        return engine::Touch::create(0, engine::Director::getInstance()->convertToUI(point));
    }
    static void writeWritableFile(const std::string& name, const std::string& content) {
        std::string path = engine::FileAccess::getWritablePath() + name;
        std::ofstream(path, std::ios::binary) << content;
    }

    std::optional<engine::testing::Driver> driver_;
};

}  // namespace game_test
