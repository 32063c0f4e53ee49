#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JvmSupport.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/services/DataManager.h"
#include "game/services/LocaleManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/Settings.h"
#include "game/services/TRELM.h"
#include "tests/game/GameTestSupport.h"

namespace services_test {

using engine::testing::LogCapture;

using game_test::forgetGameSingletons;
inline void forgetSingletons() {
    forgetGameSingletons();
}

// The bridge's calls as the recording Java double saw them, one per line.
inline std::vector<std::string> bridgeCalls() {
    std::string all = bridge_test::takeCalls();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A fresh driver (set clock, empty store in a temporary folder) and the recording Java double,
// reset for each test; skipped without a JVM.
class JvmServicesTest : public bridge_test::JvmTest {
protected:
    void SetUp() override {
        bridge_test::JvmTest::SetUp();
        if (IsSkipped()) return;
        restart({});
    }
    void TearDown() override {
        forgetSingletons();
        driver_.reset();
        bridge_test::JvmTest::TearDown();
    }

    // Also forgets what the Java double recorded and was told to answer.
    void restart(const engine::testing::DriverOptions& options) {
        bridge_test::resetDouble();
        forgetSingletons();
        driver_.reset();
        driver_.emplace(options);
    }

    engine::testing::Driver& driver() { return *driver_; }

    std::optional<engine::testing::Driver> driver_;
};

}  // namespace services_test
