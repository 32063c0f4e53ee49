/*
 * Checks the bridge to the Java part end to end. One global environment starts the JVM for the
 * whole run, catches the log lines of that start and gives the storage its own writable path. Each
 * test then calls the CommonFunction singleton and steps frames until the expected number of
 * reports has arrived in g_events, whose order it compares. The callbacks are plain functions,
 * which is why the events and the start's result are kept in globals.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop/JavaHost.h"
#include "engine/base/Log.h"
#include "engine/storage/FileAccess.h"
#include "engine/testing/Driver.h"
#include "game/platform/CommonFunction.h"

// The desktop host's start of the real Java part, as main.cpp makes it, without main.cpp.
namespace {

std::string g_dataDir;
std::vector<std::string> g_startLog;
bool g_started = false;

class JavaHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/idle-java-host-XXXXXX";
        g_dataDir = mkdtemp(pattern) ? pattern : "/tmp";
        engine::FileAccess::setWritablePath(g_dataDir);
        // The sink is swapped for the length of the start alone, so g_startLog holds what the
        // start logged and the previous sink gets the later lines.
        auto previous = engine::setLogSink([](const std::string& line) { g_startLog.push_back(line); });
        // The -D options set Java system properties. They belong to this call because a later
        // start keeps the JVM that already runs.
        g_started = startJavaHost(
            {"-Dcom.zentravio.gameengine.adLoadMillis=20", "-Dcom.zentravio.gameengine.adShowMillis=20"});
        engine::setLogSink(previous);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(g_dataDir, ignored);
    }
};

// Registered while globals are initialised, so it is in place before the tests run without a main
// here. GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JavaHostEnvironment);

std::vector<std::string> g_events;

// The template parameter stands in for a capture: each index gives a separate argument-free
// function, so event<2> records "reward".
template <int N>
void event() {
    static const char* const names[] = {"ready", "started", "reward", "closed", "failed"};
    g_events.push_back(names[N]);
}

void shared(const std::string& event, const std::string& value) {
    g_events.push_back(event + "=" + value);
}

class JavaHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // bridge whose host did not start.
        ASSERT_TRUE(g_started) << "the JDK is installed by scripts/setup";
        g_events.clear();
    }
    void TearDown() override {
        // The bridge outlives the test, so its callbacks are cleared; a late report could
        // otherwise land in the next test's events.
        bridge.setCommonCallback(nullptr);
        bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The Java part answers on its own thread in real time: frames run until it has, or ten
    // seconds have passed.
    bool stepUntilEvents(std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_events.size() < count && std::chrono::steady_clock::now() < deadline) {
            driver.step();
            std::this_thread::yield();
        }
        // The count is a total since SetUp and not a number of new events. More may have arrived
        // than were asked for, and a timeout returns false.
        return g_events.size() >= count;
    }

    engine::testing::Driver driver;
    CommonFunction& bridge = *CommonFunction::getInstance();
};

TEST_F(JavaHost, StartLogsThatTheJavaPartWasReached) {
    bool reached = false;
    for (const std::string& line : g_startLog)
        reached = reached || line.find("desktop host: Java part reached: com.zentravio.idlebattle") == 0;
    EXPECT_TRUE(reached);
    EXPECT_TRUE(startJavaHost()) << "a second start keeps the running JVM";
}

TEST_F(JavaHost, DeviceInformationComesFromTheHostMachine) {
    EXPECT_EQ(bridge.getPackageName(), "com.zentravio.idlebattle");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(bridge.getOSVersion().rfind("Linux ", 0), 0u) << bridge.getOSVersion();
    EXPECT_EQ(bridge.getModelName().rfind("Desktop ", 0), 0u) << bridge.getModelName();
    EXPECT_FALSE(bridge.isTablet());
    EXPECT_TRUE(bridge.checkNotificationsPermission());
    EXPECT_NEAR(static_cast<double>(bridge.getCurrentTime()), static_cast<double>(std::time(nullptr)), 60);
}

TEST_F(JavaHost, NotificationsAreKeptUntilCancelled) {
    bridge.scheduleNotification("The monster grows", "notificationStr[0]", 0, 3600, false, 0);
    bridge.scheduleNotification("Bases repaired", "notificationStr[3]", 0, 60, false, 0);
    EXPECT_TRUE(bridge.isNotificationScheduled("notificationStr[0]"));
    // The entries come in the order they were scheduled, not by due time: 3600 s stands before 60
    // s.
    EXPECT_EQ(
        bridge.getScheduledNotifications(),
        "notificationStr[0] in 3600 s: The monster grows\nnotificationStr[3] in 60 s: Bases repaired\n");
    bridge.cancelNotification("notificationStr[0]");
    EXPECT_FALSE(bridge.isNotificationScheduled("notificationStr[0]"));
    bridge.cancelAllNotifications();
    EXPECT_EQ(bridge.getScheduledNotifications(), "");
}

TEST_F(JavaHost, ShareWritesItsFileAndReportsSuccessOnTheMainThread) {
    bridge.setCommonCallback(&shared);
    bridge.setGameShareInfo("Idle battle", "12 soldiers lost", "https://example.com/app", "IMAGE_SHARE");
    bridge.showGameShare();
    ASSERT_TRUE(stepUntilEvents(1));
    EXPECT_EQ(g_events[0], "GameShare=1");
    std::string written = engine::FileAccess::getStringFromFile(g_dataDir + "/share.txt");
    EXPECT_EQ(written,
              "channel: sheet\ntitle: Idle battle\ntext: 12 soldiers lost\nlink: https://example.com/app\n"
              "image: IMAGE_SHARE\n");
}

TEST_F(JavaHost, AVideoGetsReadyThenReportsStartedRewardAndClosed) {
    bridge.setAdsVideoCallback(&event<0>, &event<1>, &event<2>, &event<3>, &event<4>);
    EXPECT_FALSE(bridge.isAdmobVideoReady());
    bridge.createAdmobVideo("video-unit");
    ASSERT_TRUE(stepUntilEvents(1));
    EXPECT_TRUE(bridge.isAdmobVideoReady());
    bridge.showAdmobVideo();
    // Showing uses up the loaded video at once, before a frame has run.
    EXPECT_FALSE(bridge.isAdmobVideoReady());
    // One "ready" is already recorded, so a total of five waits for four more.
    ASSERT_TRUE(stepUntilEvents(5)) << "closed, then ready again after the reload";
    EXPECT_EQ(g_events, (std::vector<std::string>{"ready", "started", "reward", "closed", "ready"}));
}

TEST_F(JavaHost, AnInterstitialReportsStartedAndClosedAndANotReadyOneFails) {
    bridge.setAdsInterstitialCallback(&event<0>, &event<1>, &event<2>, &event<3>, &event<4>);
    // Nothing has been created yet, so this show yields "failed" as event 1. The create below adds
    // "ready" as event 2, and the second show brings the total to 5 with "started", "closed" and
    // the "ready" of the reload.
    bridge.showAdfurikunInterstitial("furi", true);
    ASSERT_TRUE(stepUntilEvents(1));
    bridge.createAdmobInterstitial("inter-unit", false);
    ASSERT_TRUE(stepUntilEvents(2));
    bridge.showAdmobInterstitial("inter-unit", true);
    ASSERT_TRUE(stepUntilEvents(5));
    EXPECT_EQ(g_events, (std::vector<std::string>{"failed", "ready", "started", "closed", "ready"}));
}

}  // namespace
