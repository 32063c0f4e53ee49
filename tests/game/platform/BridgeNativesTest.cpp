/*
 * Follows calls in the other direction, from Java's native methods to the callbacks registered on
 * the bridge. fireNatives makes the calls from a Java thread, they wait there without running, and
 * driver.step() then runs them on the test's thread. The callbacks write their name and thread
 * into one shared list, which the tests compare in order. Registration can therefore change
 * between the firing and the frame, and the last test depends on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Driver.h"
#include "game/platform/CommonFunction.h"
#include "tests/java/JvmSupport.h"

namespace {

struct Event {
    std::string what;
    std::thread::id thread;
};
// Global because the callbacks are plain function pointers and cannot carry a reference to the
// fixture. SetUp empties it for each test.
std::vector<Event> g_events;

void note(std::string what) {
    g_events.push_back({std::move(what), std::this_thread::get_id()});
}

void common(const std::string& event, const std::string& value) {
    // Both strings stay visible even when empty: an empty event with an empty value is noted as
    // "common =".
    note("common " + event + "=" + value);
}

// Each N from 0 to 4 makes a separate function, so every slot gets its own pointer and its own
// text. The names follow the order of the registration's parameters.
template <int N>
void interstitial() {
    static const char* const names[] = {"ready", "started", "reward", "closed", "failed"};
    note(std::string("interstitial ") + names[N]);
}

// Uses the same names with another prefix, so a video event sent to an interstitial slot would be
// noticed.
template <int N>
void video() {
    static const char* const names[] = {"ready", "started", "reward", "closed", "failed"};
    note(std::string("video ") + names[N]);
}

// Stands for a second registration, told apart from video by its text.
template <int N>
void otherVideo() {
    note("other video " + std::to_string(N));
}

std::vector<std::string> whats() {
    std::vector<std::string> out;
    for (const Event& event : g_events)
        out.push_back(event.what);
    return out;
}

class BridgeNatives : public bridge_test::JvmTest {
protected:
    void SetUp() override {
        bridge_test::JvmTest::SetUp();
        g_events.clear();
    }
    void TearDown() override {
        // Leaves none of this file's callbacks registered for a later test that uses the bridge
        // without making a new driver.
        bridge.setCommonCallback(nullptr);
        bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        bridge_test::JvmTest::TearDown();
    }

    // The driver first: making it forgets every singleton, the bridge included.
    engine::testing::Driver driver;
    CommonFunction& bridge = *CommonFunction::getInstance();
};

TEST_F(BridgeNatives, CallsFromAJavaThreadRunOnTheMainThreadAtTheNextFrame) {
    bridge.setCommonCallback(&common);
    bridge.setAdsInterstitialCallback(&interstitial<0>, &interstitial<1>, &interstitial<2>, &interstitial<3>,
                                      &interstitial<4>);
    bridge.setAdsVideoCallback(&video<0>, &video<1>, &video<2>, &video<3>, &video<4>);

    // An empty return means the Java side reported no problem. The check mark tests non-ASCII text
    // on this route.
    ASSERT_EQ(bridge_test::fireNatives("GameShare", "1 ✓"), "");
    EXPECT_TRUE(g_events.empty()) << "nothing runs on the Java thread";
    driver.step();

    const std::vector<std::string> expected = {
        "common GameShare=1 ✓", "interstitial ready",  "interstitial started", "interstitial reward",
        "interstitial closed",  "interstitial failed", "video ready",          "video started",
        "video reward",         "video closed",        "video failed",
    };
    EXPECT_EQ(whats(), expected);
    for (const Event& event : g_events)
        EXPECT_EQ(event.thread, std::this_thread::get_id()) << event.what;
}

TEST_F(BridgeNatives, ALaterRegistrationReplacesThePointersAndNullSilencesOne) {
    bridge.setCommonCallback(&common);
    bridge.setAdsInterstitialCallback(&interstitial<0>, &interstitial<1>, &interstitial<2>, &interstitial<3>,
                                      &interstitial<4>);
    bridge.setAdsVideoCallback(&video<0>, &video<1>, &video<2>, &video<3>, &video<4>);
    // Replaces all five slots at once: the nulls in places 1 and 4 silence them and do not leave
    // video<1> and video<4> in force.
    bridge.setAdsVideoCallback(&otherVideo<0>, nullptr, &otherVideo<2>, &otherVideo<3>, nullptr);
    bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(bridge_test::fireNatives("", ""), "");
    driver.step();

    const std::vector<std::string> expected = {"common =", "other video 0", "other video 2", "other video 3"};
    EXPECT_EQ(whats(), expected);
}

TEST_F(BridgeNatives, ThePointerInForceWhenTheFrameRunsIsTheOneCalled) {
    bridge.setCommonCallback(&common);
    bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    bridge.setAdsVideoCallback(&video<0>, &video<1>, &video<2>, &video<3>, &video<4>);
    ASSERT_EQ(bridge_test::fireNatives("GameCenter_Rank", "3"), "");
    // Changed after the firing but before the frame. The waiting calls look up the pointer when
    // they run, so the common event is dropped and the video events reach otherVideo.
    bridge.setCommonCallback(nullptr);
    bridge.setAdsVideoCallback(&otherVideo<0>, &otherVideo<1>, &otherVideo<2>, &otherVideo<3>,
                               &otherVideo<4>);
    driver.step();

    const std::vector<std::string> expected = {"other video 0", "other video 1", "other video 2",
                                               "other video 3", "other video 4"};
    EXPECT_EQ(whats(), expected);
}

}  // namespace
