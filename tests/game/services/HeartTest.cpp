/*
 * Checks how lives come back with time, and how far the device's clock is believed. A stored time
 * base marks where the current period began; the lives due are the whole periods since then, and
 * the base moves on by what was credited. The device time is an answer planted in the Java bridge,
 * and the trusted time comes from an HTTP server run by the test, so both clocks can be set apart
 * at will. The first good reply records the difference between them, and later replies measure how
 * much the device clock has drifted from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "LocalHttpServer.h"
#include "engine/base/Base64.h"
#include "engine/net/HttpClient.h"
#include "game/services/Heart.h"
#include "game/services/HeartManager.h"
#include "tests/game/JvmDriverFixture.h"

using bridge_test::answer;
using game_test::LogCapture;

namespace {

constexpr int64_t kNow = 1'000'000'000;
constexpr const char* kTimePath = "/lanternfold/getCurrentTime.php";

class HeartTest : public game_test::JvmDriverFixture {
protected:
    void SetUp() override {
        JvmDriverFixture::SetUp();
        // Points the time request at the local server instead of the real host.
        setenv("IDLEBATTLE_TIME_HOST", server.url("").c_str(), 1);
        setDeviceTime(kNow);
    }
    void TearDown() override {
        unsetenv("IDLEBATTLE_TIME_HOST");
        // Cleared here as well as in the test that sets it, since a failed assertion there would
        // leave it behind for the tests that follow.
        unsetenv("IDLEBATTLE_TIME_CREDENTIAL");
        JvmDriverFixture::TearDown();
    }

    static void setDeviceTime(int64_t seconds) { answer("getCurrentTime", std::to_string(seconds)); }
    static void storeLives(int count, int64_t timeBase) {
        data().saveData("HEART_COUNT", count);
        // The time base is stored as text, because a 64-bit number does not fit the int save.
        data().saveData("HM_LAST_SAVE_TIME", std::to_string(timeBase));
    }
    static std::string serverReply(int64_t seconds) {
        return R"({"timeInString":")" + std::to_string(seconds) + R"("})";
    }
    // Asks for the trusted time with the reply given and waits for it to be handled.
    void askServer(HeartManager& manager, LocalHttpServer::Reply reply) {
        // The route has to be ready before the manager is allowed to ask. Status 2 means a request
        // is under way, and the reply is handled while the driver steps. A timeout here ends only
        // this helper, not the calling test.
        server.route(kTimePath, std::move(reply));
        manager.setCanGetServerTime(true);
        ASSERT_TRUE(driver().stepUntil([&] { return manager.getStatus() != 2; }));
    }

    LocalHttpServer server;
};

TEST_F(HeartTest, InitCreditsTheLivesOfTheTimeAwayAndCarriesThePartOfAPeriodOver) {
    struct Case {
        const char* what;
        std::optional<int> count;  // nothing stored at all: the first run
        int64_t baseAgo;
        int lives;
        int64_t newBaseAgo;
        int nextLifeIn;
    };
    // 4000 s hold two periods of 1800 s with 400 s over: 2 lives become 4, the base moves to 400 s
    // ago and the next life is 1400 s off. Reaching the maximum drops the remainder and puts the
    // base at now. A count that was already full leaves the base alone, hence 1800 - 4000 = -2200,
    // and a base 500 s ahead gives 1800 + 500 = 2300.
    const Case cases[] = {
        {"first run", std::nullopt, 0, 5, 0, 1800},
        {"2 lives, 4000 s ago: two due, 400 s carried", 2, 4000, 4, 400, 1400},
        {"3 lives, 4000 s ago: full, the rest dropped", 3, 4000, 5, 0, 1800},
        {"full stays full", 5, 4000, 5, 4000, -2200},
        {"nothing due yet", 4, 1000, 4, 1000, 800},
        {"a time base ahead of the clock", 2, -500, 2, -500, 2300},
        {"exactly one period", 1, 1800, 2, 0, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        setDeviceTime(kNow);
        if (c.count) storeLives(*c.count, kNow - c.baseAgo);
        Heart heart;
        heart.init(5, 1800);
        EXPECT_EQ(heart.getHeartCount(), c.lives);
        EXPECT_EQ(stored("HEART_COUNT"), std::to_string(c.lives));
        EXPECT_EQ(stored("HM_LAST_SAVE_TIME"), std::to_string(kNow - c.newBaseAgo));
        EXPECT_EQ(heart.getTimerCountToNextHeart(), c.nextLifeIn);
    }
}

TEST_F(HeartTest, AStoredCountOutsideZeroToTheMaximumLoadsAsTheNearestWithALogLine) {
    struct Case {
        const char* stored;
        int lives;  // after the two lives due for 4000 s away
        bool logged;
    };
    // The count is brought into 0 to 5 before the two due lives are added: -1 becomes 0 and then
    // 2, while 9 becomes 5 and stays there. The valid 1 becomes 3 without a log line.
    const Case cases[] = {{"-2147483648", 2, true}, {"-1", 2, true}, {"1", 3, false}, {"9", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        start({});
        setDeviceTime(kNow);
        data().saveData("HM_LAST_SAVE_TIME", std::to_string(kNow - 4000));
        data().saveData("HEART_COUNT", std::string(c.stored));
        LogCapture log;
        Heart heart;
        heart.init(5, 1800);
        EXPECT_EQ(heart.getHeartCount(), c.lives);
        EXPECT_EQ(stored("HEART_COUNT"), std::to_string(c.lives));
        EXPECT_EQ(log.count("HEART_COUNT is stored as"), c.logged ? 1 : 0);
    }
}

TEST_F(HeartTest, SpendingFromFullStartsTheClockAndTickBringsOneLifePerCall) {
    Heart heart;
    heart.init(5, 1800);
    // The 600 s spent at full lives must not count towards the next life, so spending restarts the
    // period and a whole 1800 s remain.
    setDeviceTime(kNow + 600);
    EXPECT_TRUE(heart.removeHeart(1));
    EXPECT_EQ(heart.getHeartCount(), 4);
    EXPECT_EQ(heart.getTimerCountToNextHeart(), 1800);

    setDeviceTime(kNow + 600 + 1799);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 4);
    setDeviceTime(kNow + 600 + 1800);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5);

    // Leaves 2 lives with three periods about to pass. The calls then give 3, 4 and 5, and the
    // last one finds the count full.
    EXPECT_TRUE(heart.removeHeart(3));
    setDeviceTime(kNow + 600 + 1800 + 3 * 1800);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 3) << "one life a call, however many are due";
    heart.tick();
    heart.tick();
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5);
}

TEST_F(HeartTest, RemovingMoreThanThereIsOrNothingChangesNothingAndAddingPassesTheMaximum) {
    Heart heart;
    heart.init(5, 1800);
    EXPECT_TRUE(heart.removeHeart(3));
    // Only 2 lives are left, so taking 3 is refused outright rather than taking what there is.
    EXPECT_FALSE(heart.removeHeart(3));
    EXPECT_FALSE(heart.removeHeart(0));
    EXPECT_FALSE(heart.removeHeart(-1));
    EXPECT_EQ(heart.getHeartCount(), 2);
    // Added lives are not held to the maximum: 2 + 3 + 2 = 7, and the 7 is stored too.
    heart.addHeart(3, false);
    heart.addHeart(2, false);
    EXPECT_EQ(heart.getHeartCount(), 7);
    EXPECT_EQ(stored("HEART_COUNT"), "7");
}

TEST_F(HeartTest, APeriodOfNoLengthRegainsNothing) {
    storeLives(1, kNow - 4000);
    Heart heart;
    // With a period of 0 there is nothing to divide the elapsed time by, so neither init nor tick
    // may credit a life.
    heart.init(5, 0);
    EXPECT_EQ(heart.getHeartCount(), 1);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 1);
}

TEST_F(HeartTest, WithoutTheJavaPartEveryInitRestoresTheMaximum) {
    // With no Java object there is no device time to measure from. The count goes back to 5 on
    // init even after lives were spent, and the time base is stored as 0.
    bridge_test::setInstanceMissing(true);
    storeLives(2, 0);
    Heart heart;
    heart.init(5, 1800);
    EXPECT_EQ(heart.getHeartCount(), 5);
    ASSERT_TRUE(heart.removeHeart(3));
    heart.init(5, 1800);
    EXPECT_EQ(heart.getHeartCount(), 5);
    EXPECT_EQ(stored("HM_LAST_SAVE_TIME"), "0");
    EXPECT_EQ(heart.getManager().getStatus(), 1);
}

TEST_F(HeartTest, TheDeviceClockMovedForwardAgainstTheServerCreatesNoLives) {
    setDeviceTime(kNow + 100);
    Heart heart;
    heart.init(5, 1800);
    ASSERT_TRUE(heart.removeHeart(1));
    HeartManager& manager = heart.getManager();
    // Device and server are 100 s apart at the first reply. That is taken as their normal
    // difference and not as drift.
    askServer(manager, {200, serverReply(kNow)});
    EXPECT_TRUE(manager.hasDifferenceRecorded());
    EXPECT_EQ(manager.getRecordedDifference(), 100);
    EXPECT_EQ(stored("HM_DIFF_TIME"), "100");
    EXPECT_EQ(stored("HM_HAS_DT_RECORD"), "1");

    // An hour forward on the device while the server moved on 60 s.
    setDeviceTime(kNow + 100 + 3600 + 60);
    askServer(manager, {200, serverReply(kNow + 60)});
    EXPECT_EQ(manager.getClockOffset(), 3600);
    EXPECT_EQ(heart.getTimerCountToNextHeart(), 1800 - 60);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 4);

    // Once the server stops answering, the device clock counts alone again.
    askServer(manager, {500, ""});
    EXPECT_EQ(manager.getServerTime(), 0);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5);
}

TEST_F(HeartTest, StoredTimeBasesAtTheInt64LimitsCountWithoutWrapping) {
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int64_t timeBase;
        int newLives;
        int nextLifeIn;
        int64_t timeBaseAfterOnePeriod;
    };
    // Now minus the lowest base does not fit 64 bits, and the results do not fit an int, so they
    // stop at the limits. From the highest base no life is due, and moving it on by a period
    // leaves it where it is.
    const Case cases[] = {
        {"the lowest", kLowest, kMost, std::numeric_limits<int>::min(), kLowest + 1800},
        {"the highest", kHighest, 0, kMost, kHighest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        setDeviceTime(kNow);
        data().saveData("HM_LAST_SAVE_TIME", std::to_string(c.timeBase));
        // Used without a Heart, so the raw results are seen before any maximum number of lives is
        // applied.
        HeartManager manager;
        EXPECT_EQ(manager.getNewHeartsCount(1800), c.newLives);
        EXPECT_EQ(manager.getNextHeartTime(1800), c.nextLifeIn);
        manager.addLastSaveTime(1, 1800);
        EXPECT_EQ(manager.getTimeBase(), c.timeBaseAfterOnePeriod);
    }
}

TEST_F(HeartTest, ARecordedDifferenceAtTheInt64LimitMeasuresWithoutWrapping) {
    data().saveData("HM_HAS_DT_RECORD", true);
    data().saveData("HM_DIFF_TIME", std::to_string(std::numeric_limits<int64_t>::min()));
    storeLives(1, kNow - 4000);
    Heart heart;
    heart.init(5, 1800);
    ASSERT_EQ(heart.getHeartCount(), 3);
    HeartManager& manager = heart.getManager();
    askServer(manager, {200, serverReply(kNow)});
    // The clocks agree, so the drift is 0 minus the lowest value, one more than 64 bits can hold,
    // and it stops at the highest. A correction that large puts the present far before the time
    // base, so the tick credits nothing.
    EXPECT_EQ(manager.getClockOffset(), std::numeric_limits<int64_t>::max());
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 3);
}

TEST_F(HeartTest, WhileARequestIsInFlightNothingIsCountedAndNothingMoreIsSent) {
    // The 300 ms delay keeps the request open while the checks below run.
    server.route(kTimePath, LocalHttpServer::slow(serverReply(kNow), 300));
    storeLives(1, kNow - 4000);
    Heart heart;
    heart.init(5, 1800);
    ASSERT_EQ(heart.getHeartCount(), 3);
    HeartManager& manager = heart.getManager();
    manager.setCanGetServerTime(true);
    // Both calls ask again during the open request, and the single path in the server's list at
    // the end shows that neither was sent.
    manager.updateCurrentTimeFromServer();
    heart.updateServerTime();
    EXPECT_EQ(manager.getStatus(), 2);
    EXPECT_EQ(heart.getTimerCountToNextHeart(), 0);
    // More than two periods pass, yet the tick must wait, because the reply may still correct the
    // clock.
    setDeviceTime(kNow + 5000);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 3);
    ASSERT_TRUE(driver().stepUntil([&] { return manager.getStatus() != 2; }));
    EXPECT_EQ(server.paths(), std::vector<std::string>{kTimePath});
}

TEST_F(HeartTest, TheRequestIsAnAuthorisedPostWhoseCredentialIsASettingNeverLogged) {
    struct Case {
        const char* credential;  // null: the default
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "lanternfold:Rb27Kpx3Wtc9Mzqe"},
        {"someone:Else1234", "someone:Else1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        start({});
        setDeviceTime(kNow);
        if (c.credential) setenv("IDLEBATTLE_TIME_CREDENTIAL", c.credential, 1);
        LogCapture log;
        Heart heart;
        heart.init(5, 1800);
        askServer(heart.getManager(), {200, serverReply(kNow)});
        // The refused request makes the failure path log as well, so its lines are searched too.
        // It is also the last request, the one whose header is checked below.
        askServer(heart.getManager(), {401, "denied"});
        std::string request = server.requests().back();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(request.rfind(std::string("POST ") + kTimePath + " HTTP/1.1\r\n", 0), 0u) << request;
        std::string header = "\r\nAuthorization: Basic " + engine::base64Encode(c.expected) + "\r\n";
        EXPECT_NE(request.find(header), std::string::npos) << request;
        // Without any lines the loop below would pass while checking nothing.
        ASSERT_FALSE(log.lines().empty());
        std::string password = c.expected.substr(c.expected.find(':') + 1);
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(password), std::string::npos) << line;
            EXPECT_EQ(line.find(engine::base64Encode(c.expected)), std::string::npos) << line;
        }
        unsetenv("IDLEBATTLE_TIME_CREDENTIAL");
    }
}

TEST_F(HeartTest, AReplyThatIsNoServerTimeLogsALineAndLeavesTheDeviceClockAlone) {
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        const char* line;
    };
    // The 404 carries a valid body, so the status alone must decide. The last three fail in
    // transport: a body cut short, a closed connection, and an answer after 1500 ms against a read
    // timeout of 1 s.
    const Case cases[] = {
        {"404", {404, serverReply(kNow)}, "error buffer: HTTP status 404"},
        {"500", {500, ""}, "error buffer: HTTP status 500"},
        {"not JSON", {200, "<html>"}, "trusted time: the reply"},
        {"an array", {200, "[1]"}, "not a JSON object"},
        {"a number, not a text", {200, R"({"timeInString":1000000000})"}, "no text \"timeInString\""},
        {"no member", {200, "{}"}, "no text \"timeInString\""},
        {"not digits", {200, R"({"timeInString":"10e5"})"}, "not a number of seconds"},
        {"past 64 bits", {200, R"({"timeInString":"99999999999999999999"})"}, "not a number of seconds"},
        {"truncated", LocalHttpServer::truncated(serverReply(kNow)), "error buffer:"},
        {"dropped", LocalHttpServer::dropped(), "error buffer:"},
        {"slow", LocalHttpServer::slow(serverReply(kNow), 1500), "error buffer:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        setDeviceTime(kNow);
        engine::HttpClient::getInstance()->setTimeoutForRead(1);
        Heart heart;
        heart.init(5, 1800);
        LogCapture log;
        askServer(heart.getManager(), c.reply);
        EXPECT_TRUE(log.saw(c.line)) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(heart.getManager().getServerTime(), 0);
        // A bad reply must not record a difference, because later replies would be measured
        // against it.
        EXPECT_FALSE(heart.getManager().hasDifferenceRecorded());
        EXPECT_EQ(stored("HM_HAS_DT_RECORD"), "absent");
    }
}

TEST_F(HeartTest, AReplyArrivingAfterItsHeartIsGoneIsDropped) {
    server.route(kTimePath, {200, serverReply(kNow)});
    auto heart = std::make_unique<Heart>();
    heart->init(5, 1800);
    heart->setCanGetServerTime(true);
    // The answer has arrived but is handled only in a later frame, and the heart is destroyed in
    // between. The step then delivers it with no owner left, so it must neither log a time nor
    // store a difference.
    ASSERT_TRUE(engine::testing::Driver::waitForAnswer());
    heart.reset();
    LogCapture log;
    step();
    EXPECT_FALSE(log.saw("current server time"));
    EXPECT_EQ(stored("HM_HAS_DT_RECORD"), "absent");
}

}  // namespace
