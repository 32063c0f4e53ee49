#pragma once

#include <string>
#include <vector>

#include "tests/game/DriverFixture.h"
#include "tests/java/JvmSupport.h"

namespace game_test {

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

// A game test in the suite's JVM, with the recording Java double behind the bridge: skipped
// without a JVM, failed when -Xcheck:jni reports anything, and the double forgets what it
// recorded and was told to answer at every start. Fixture is DriverFixture or one made from it.
template <typename Fixture>
class OnJvm : public Fixture {
protected:
    void SetUp() override {
        if (!bridge_test::jvmRunning()) GTEST_SKIP() << "no JVM for the bridge's Java double";
        bridge_test::takeJvmOutput();
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        if (bridge_test::jvmRunning()) {
            EXPECT_EQ(bridge_test::takeJvmOutput(), "") << "what -Xcheck:jni said";
        }
    }
    void start(const engine::testing::DriverOptions& options) override {
        bridge_test::resetDouble();
        Fixture::start(options);
    }
};

// The tests of services/ and ads/ in the JVM.
class JvmDriverFixture : public OnJvm<DriverFixture> {};

}  // namespace game_test
