/*
 * Runs the time client against a local HTTP server and checks what it keeps, what it tells its
 * listener and what it logs. A reply is scripted on the server first, then updateTimeFromServer
 * asks for it, waitForAnswer blocks until it is there, and step() delivers it. The manager is a
 * singleton, so each test that needs a URL and a listener sets them itself. The number reader is
 * tested alone through a static call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/net/HttpClient.h"
#include "game/services/TimeManager.h"
#include "tests/game/DriverFixture.h"

using game_test::LogCapture;

namespace {

// The defaulted == lets one expectation compare the listener's whole list of calls.
struct Received {
    int64_t timestamp, date, time;
    bool operator==(const Received&) const = default;
};

class Listener : public TimeServerListener {
public:
    void onServerTimeReceived(int64_t timestamp, int64_t date, int64_t time) override {
        received.push_back({timestamp, date, time});
    }
    std::vector<Received> received;
};

class TimeManagerTest : public game_test::DriverFixture {
protected:
    LocalHttpServer server;
};

// Unreadable text and overflow both give -1. Blanks around the number, a sign and a fraction after
// digits are accepted, other trailing text is not: 1530.9 reads as 1530, but 12abc and .5 as -1.
TEST(TimeManagerNumbers, TextsThatAreNoNumberReadAsMinusOne) {
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
        {"1530", 1530},
        {" 20240101123000\n", 20240101123000},
        {"1530.9", 1530},
        {"-42", -42},
        {"+7", 7},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", -1},
        {"", -1},
        {"abc", -1},
        {"12abc", -1},
        {"1 2", -1},
        {".5", -1},
        {"-", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeManager::stringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(TimeManagerTest, EachNumberIsSplitIntoItsDateAndTimeAndEveryBadReplyKeepsTheLastOne) {
    Listener listener;
    TimeManager& manager = *TimeManager::getInstance();
    manager.setServer(server.url("/stamp"));
    manager.setServerTimeListener(&listener);
    // The slow row fails only because its reply takes longer than this read timeout, so raising
    // one means raising the other.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        std::vector<Received> received;  // the listener's calls so far
        Received kept;
        bool logged;
    };
    const Received first{1530, 0, 1530};
    const Received second{202401011230, 20240101, 1230};
    // A negative number is not split: all three fields hold it, whereas 202401011230 parts at
    // 10000 into 20240101 and 1230.
    const Received negative{-7, -7, -7};
    const Case cases[] = {
        {"a time of day only", {200, "1530"}, {first}, first, false},
        {"a date and a time", {200, "202401011230\n"}, {first, second}, second, false},
        {"not a number", {200, "soon"}, {first, second}, second, true},
        {"404", {404, "1"}, {first, second}, second, true},
        {"truncated", LocalHttpServer::truncated("12345678"), {first, second}, second, true},
        {"dropped", LocalHttpServer::dropped(), {first, second}, second, true},
        {"slow", LocalHttpServer::slow("1", 1500), {first, second}, second, true},
        {"negative", {200, "-7"}, {first, second, negative}, negative, false},
    };
    // The rows share one manager and one listener, so their order matters: a bad reply must leave
    // the values of the last good row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        server.script(c.reply);
        std::size_t before = server.requests().size();
        manager.updateTimeFromServer();
        ASSERT_TRUE(engine::testing::Driver::waitForAnswer());
        step();
        EXPECT_EQ(server.requests().size(), before + 1);
        // Searching from position 0 backwards can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(server.requests().back().rfind("GET /stamp HTTP/1.1\r\n", 0), 0u);
        EXPECT_EQ(listener.received, c.received);
        EXPECT_EQ((Received{manager.getTimestamp(), manager.getDate(), manager.getTime()}), c.kept);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

TEST_F(TimeManagerTest, WithoutAUrlNothingIsSentAndAReplyAfterDestroyIsDropped) {
    TimeManager::getInstance()->updateTimeFromServer();
    server.script({200, "1530"});
    Listener listener;
    TimeManager::getInstance()->setServer(server.url("/stamp"));
    TimeManager::getInstance()->setServerTimeListener(&listener);
    TimeManager::getInstance()->updateTimeFromServer();
    ASSERT_TRUE(engine::testing::Driver::waitForAnswer());
    // The answer has arrived but is not yet delivered. Destroying the manager here must keep the
    // next step from calling the listener.
    TimeManager::destroyInstance();
    step();
    EXPECT_TRUE(listener.received.empty());
    // The first update had no URL, so only the second reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(TimeManager::getInstance()->getTimestamp(), 0);
}

}  // namespace
