#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "bench/HostProcess.h"
#include "bench/Stage10Store.h"
#include "engine/base/Singleton.h"
#include "engine/storage/FileAccess.h"
#include "game/services/DataManager.h"
#include "game/services/StoredValues.h"

// The desktop host as a player starts it: a whole process, headless or in a window on SDL's
// offscreen driver.
namespace {

constexpr const char* kFirstFrame = "desktop host: first frame drawn";
constexpr const char* kOffscreenWindow = "SDL_VIDEODRIVER=offscreen";

struct Mode {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
};

// The sanitizers' leak check in the host counts what is not the host's: the JVM's own, and what
// Mesa's driver keeps when SDL's last window unloads it.
constexpr const char* kNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";

const Mode kHeadless = {"Headless", {"--headless"}, {}};
const Mode kWindow = {"InAWindow", {}, {kOffscreenWindow, kNoLeakCheck}};

// A window that cannot open leaves the host headless, which the window's case cannot tell from
// its own.
bool fellBackToHeadless(const HostRun& run) {
    return run.output.find("no window could be opened") != std::string::npos;
}

struct QuitCase {
    int signal;
    const char* signalName;
    Mode mode;
    // With the Java part, which prints the notifications it is given.
    bool java;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.signalName << " " << c.mode.name;
}

class QuitSignal : public ::testing::TestWithParam<QuitCase> {};

// A long game's store (the tutorial over), so that leaving saves a departure.
TEST_P(QuitSignal, LeavesAsAClosedWindowDoesAndExitsZero) {
    const QuitCase& c = GetParam();
    TempDir store;
    saveStage10Store(store.path());
#ifndef IDLE_HOST_HAS_JAVA
    if (c.java) GTEST_SKIP() << "the host is built without the Java part";
#endif
    std::vector<std::string> args = c.mode.args;
    args.insert(args.end(), {"--seconds", "60", "--data-dir", store.path()});
    if (!c.java) args.emplace_back("--no-java");
    std::vector<std::string> environment = c.mode.environment;
    if (c.java) environment.emplace_back(kNoLeakCheck);
    HostRun run = runProgram({IDLE_HOST_BINARY, args, kFirstFrame, c.signal, environment});
    ASSERT_GT(run.secondsToLine, 0) << run.output;
    if (fellBackToHeadless(run)) GTEST_SKIP() << "no SDL window with OpenGL ES here";

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find(std::string("desktop host: ") + c.signalName + "; leaving as a closed window does"),
        std::string::npos)
        << run.output;
    if (c.java) {
        EXPECT_NE(run.output.find("java: notification "), std::string::npos) << run.output;
    }
    engine::FileAccess::setWritablePath(store.path());
    EXPECT_FALSE(DataManager::getInstance()->loadData("MY_SAVED_TIME_GAME_FLAG", true));
    EXPECT_GT(loadStoredCounter("LOCAL_TIME_BY_PHONE", 0), 0);
    engine::destroyAllSingletons();
}

INSTANTIATE_TEST_SUITE_P(Host, QuitSignal,
                         ::testing::Values(QuitCase{SIGINT, "SIGINT", kHeadless, false},
                                           QuitCase{SIGTERM, "SIGTERM", kHeadless, true},
                                           QuitCase{SIGINT, "SIGINT", kWindow, true},
                                           QuitCase{SIGTERM, "SIGTERM", kWindow, false}),
                         [](const auto& info) {
                             return std::string(info.param.signalName) + info.param.mode.name;
                         });

// SDL2 and what it brings load with a window only; the window's run shows that the loader's trace
// would name them.
TEST(HostLibraries, AHeadlessStartLoadsNoneOfSdlsLibrariesAndAWindowLoadsThem) {
    TempDir store;
    auto libraries = [&](const Mode& mode) {
        std::vector<std::string> args = mode.args;
        args.insert(args.end(), {"--seconds", "0.001", "--no-java", "--data-dir", store.path()});
        std::vector<std::string> environment = mode.environment;
        environment.push_back("LD_DEBUG=files");
        return runProgram({IDLE_HOST_BINARY, args, kFirstFrame, 0, environment});
    };
    HostRun headless = libraries(kHeadless);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(headless.output.find("libSDL2"), std::string::npos);
    EXPECT_EQ(headless.output.find("libpulse"), std::string::npos);  // SDL's sound, not Mesa's

    HostRun window = libraries(kWindow);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    EXPECT_NE(window.output.find("file=libSDL2-2.0.so.0"), std::string::npos);
    EXPECT_NE(window.output.find("file=libpulse"), std::string::npos);
}

}  // namespace
