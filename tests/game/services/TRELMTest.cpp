#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/TRELM.h"
#include "tests/game/JvmDriverFixture.h"

using bridge_test::answer;
using engine::LanguageType;
using game_test::bridgeCalls;
using game_test::LogCapture;

namespace {

// Counts the registration's reports of the dialog ads.
class DialogAdsListener final : public TRELMListener {
public:
    void onDialogAdsEnabled() override { ++reports; }
    int reports = 0;
};

// Each start (SetUp's and every launch) makes a fresh registration that reports to the listener.
class TRELMTest : public game_test::JvmDriverFixture {
protected:
    void SetUp() override {
        JvmDriverFixture::SetUp();
        setenv("IDLEBATTLE_REGISTRATION_HOST", server.url("").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("IDLEBATTLE_REGISTRATION_HOST");
        unsetenv("IDLEBATTLE_REGISTRATION_PASSWORD");
        JvmDriverFixture::TearDown();
    }
    void start(const engine::testing::DriverOptions& options) override {
        JvmDriverFixture::start(options);
        listener.reports = 0;
        TRELM::getInstance()->setListener(&listener);
    }

    // A new launch: fresh singletons on a fresh store that holds the device id, if any.
    void launch(LanguageType language, std::optional<int> storedId) {
        start({.language = language});
        if (storedId) store().setIntegerForKey("device_id", *storedId);
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static int storedId() { return store().getIntegerForKey("device_id", 0); }
    int dialogAdsReports() const { return listener.reports; }

    // Waits for the worker to hand the completion to the main thread, then runs the frame that
    // delivers it.
    bool deliver() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::MainThreadQueue::pendingCount() == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        driver().step();
        return true;
    }

    // Sends the registration with the reply scripted and delivers the completion.
    void registerWith(LocalHttpServer::Reply reply) {
        server.script(std::move(reply));
        TRELM::getInstance()->logIn();
        ASSERT_TRUE(deliver());
    }

    static std::string bodyOf(const std::string& request) {
        return request.substr(request.find("\r\n\r\n") + 4);
    }

    static int countOf(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    LocalHttpServer server;
    DialogAdsListener listener;
};

TEST_F(TRELMTest, PostsOneAuthorizationLineAndTheFormBodyByteForByte) {
    struct Case {
        const char* what;
        LanguageType language;
        std::optional<int> storedId;
        const char* version;
        const char* model;
        std::string body;
    };
    const auto E = LanguageType::ENGLISH;
    const Case cases[] = {
        {"first launch", E, {}, "1.2.0", "QX7", "pn=pkg.idle&pv=1.2.0&ov=13&lang=en&model=QX7&json=1"},
        {"a stored id is sent, in Japanese", LanguageType::JAPANESE, 1234, "1.2.0", "QX7",
         "pn=pkg.idle&pv=1.2.0&ov=13&lang=ja&model=QX7&json=1&id=1234"},
        {"a stored 0 is not sent", LanguageType::CHINESE, 0, "1.2.0", "QX7",
         "pn=pkg.idle&pv=1.2.0&ov=13&lang=en&model=QX7&json=1"},
        {"a stored negative id is not sent", LanguageType::FRENCH, -5, "1.2.0", "QX7",
         "pn=pkg.idle&pv=1.2.0&ov=13&lang=en&model=QX7&json=1"},
        {"a model cannot add a field", E, 42, "1.2.0", "x&id=999",
         "pn=pkg.idle&pv=1.2.0&ov=13&lang=en&model=x%26id%3D999&json=1&id=42"},
        {"blanks, slashes, UTF-8", E, std::nullopt, "1.0 beta/ü", "Tab 10+",
         "pn=pkg.idle&pv=1.0+beta%2F%C3%BC&ov=13&lang=en&model=Tab+10%2B&json=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(c.language, c.storedId);
        answer("getPackageName", "pkg.idle");
        answer("getPackageVersion", c.version);
        answer("getOSVersion", "13");
        answer("getModelName", c.model);
        registerWith({200, "{}"});

        std::string request = server.requests().back();
        EXPECT_EQ(request.rfind("POST /trelm/post/post_android.php HTTP/1.1\r\n", 0), 0u) << request;
        EXPECT_EQ(countOf(request, "\r\nAuthorization: Basic YWRtaW46VHE0bXo4S2M=\r\n"), 1) << request;
        EXPECT_EQ(countOf(request, "Authorization"), 1);
        EXPECT_EQ(bodyOf(request), c.body);
        EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{"getPackageName", "getPackageVersion",
                                                           "getOSVersion", "getModelName"}));
    }
}

TEST_F(TRELMTest, ThePasswordIsASettingAndIsNeverLogged) {
    setenv("IDLEBATTLE_REGISTRATION_PASSWORD", "Zz9yXw1Q", 1);
    LogCapture log;
    registerWith({500, ""});
    EXPECT_EQ(countOf(server.requests().back(), "\r\nAuthorization: Basic YWRtaW46Wno5eVh3MVE=\r\n"), 1);
    EXPECT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Zz9yXw1Q"), std::string::npos) << line;
}

// Each member counts on its own: one of the wrong type is logged and ignored, and the rest of the
// reply still applies. Only a body that is no JSON object, or one nested past 64 levels, is not a
// reply at all, and leaves the way open for the next one.
TEST_F(TRELMTest, EachMemberOfTheFirstWellFormedReplyIsReadOnItsOwn) {
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        int id;
        bool dialogAds;
        bool handled;
        size_t lines;
    };
    // A reply whose dialog-ad flag nests arrays to the depth asked for, the object included.
    auto nestedTo = [](int depth) {
        return R"({"USERID": 5, "DIALOGAD": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
               "}";
    };
    const Case cases[] = {
        {"an id", {200, R"({"USERID": 1234})"}, 1234, false, true, 0},
        {"an id and the dialog ads", {200, R"({"USERID": 1234, "DIALOGAD": 1})"}, 1234, true, true, 0},
        {"nothing of use", {200, R"({"OTHER": 1})"}, 77, false, true, 0},
        {"an id of 0", {200, R"({"USERID": 0})"}, 0, false, true, 0},
        {"a negative id", {200, R"({"USERID": -5})"}, -5, false, true, 0},
        {"the largest int", {200, R"({"USERID": 2147483647})"}, 2147483647, false, true, 0},
        {"the smallest int", {200, R"({"USERID": -2147483648})"}, -2147483647 - 1, false, true, 0},
        {"an id of 2^31", {200, R"({"USERID": 2147483648})"}, 77, false, true, 1},
        {"an id below the smallest int", {200, R"({"USERID": -2147483649})"}, 77, false, true, 1},
        {"an id past 32 bits", {200, R"({"USERID": 99999999999})"}, 77, false, true, 1},
        {"an id as text", {200, R"({"USERID": "12"})"}, 77, false, true, 1},
        {"a fractional id", {200, R"({"USERID": 3.5})"}, 77, false, true, 1},
        {"an id written with a fraction", {200, R"({"USERID": 12.0})"}, 77, false, true, 1},
        {"a null id", {200, R"({"USERID": null})"}, 77, false, true, 1},
        {"an id that is a bool", {200, R"({"USERID": true})"}, 77, false, true, 1},
        {"an id that is an array", {200, R"({"USERID": [12]})"}, 77, false, true, 1},
        {"an id that is an object", {200, R"({"USERID": {}})"}, 77, false, true, 1},
        {"a dialog-ad flag of null", {200, R"({"DIALOGAD": null})"}, 77, true, true, 0},
        {"a dialog-ad flag of true", {200, R"({"DIALOGAD": true})"}, 77, true, true, 0},
        {"a dialog-ad flag of false", {200, R"({"DIALOGAD": false})"}, 77, true, true, 0},
        {"a dialog-ad flag of 0", {200, R"({"DIALOGAD": 0})"}, 77, true, true, 0},
        {"a fractional dialog-ad flag", {200, R"({"DIALOGAD": 2.5})"}, 77, true, true, 0},
        {"an empty text as dialog-ad flag", {200, R"({"DIALOGAD": ""})"}, 77, true, true, 0},
        {"a dialog-ad flag as text", {200, R"({"DIALOGAD": "1"})"}, 77, true, true, 0},
        {"a dialog-ad flag that is an array", {200, R"({"DIALOGAD": []})"}, 77, true, true, 0},
        {"a dialog-ad flag that is an object", {200, R"({"DIALOGAD": {}})"}, 77, true, true, 0},
        {"0 and a null flag", {200, R"({"USERID": 0, "DIALOGAD": null})"}, 0, true, true, 0},
        {"text and an array flag", {200, R"({"USERID": "12", "DIALOGAD": []})"}, 77, true, true, 1},
        {"2^31 and an object flag", {200, R"({"USERID": 2147483648, "DIALOGAD": {}})"}, 77, true, true, 1},
        {"64 levels deep", {200, nestedTo(64)}, 5, true, true, 0},
        {"65 levels deep", {200, nestedTo(65)}, 77, false, false, 1},
        {"200,000 levels deep", {200, std::string(200'000, '[')}, 77, false, false, 1},
        {"status 500", {500, R"({"USERID": 5, "DIALOGAD": 1})"}, 77, false, false, 1},
        {"not JSON", {200, "<html>busy</html>"}, 77, false, false, 1},
        {"an empty body", {200, ""}, 77, false, false, 1},
        {"an array", {200, R"([{"USERID": 5}])"}, 77, false, false, 1},
        {"a dropped connection", {200, "", true}, 77, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(LanguageType::ENGLISH, 77);
        LogCapture log;
        registerWith(c.reply);
        EXPECT_EQ(storedId(), c.id);
        EXPECT_EQ(dialogAdsReports(), c.dialogAds ? 1 : 0);
        EXPECT_EQ(log.lines().size(), c.lines);

        // A second registration in the same process: its reply counts only when none did before.
        registerWith({200, R"({"USERID": 6, "DIALOGAD": 1})"});
        EXPECT_EQ(storedId(), c.handled ? c.id : 6);
        EXPECT_EQ(dialogAdsReports(), c.handled ? (c.dialogAds ? 1 : 0) : 1);
    }
}

TEST_F(TRELMTest, WithoutAListenerAReplyAskingForTheDialogAdsStillStoresItsId) {
    TRELM::getInstance()->setListener(nullptr);
    LogCapture log;
    registerWith({200, R"({"USERID": 31, "DIALOGAD": 1})"});
    EXPECT_EQ(storedId(), 31);
    EXPECT_EQ(dialogAdsReports(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TRELMTest, ASecondLogInWhileOneIsInFlightSendsNothing) {
    server.script({200, R"({"USERID": 9})"});
    server.script({200, "{}"});
    TRELM::getInstance()->logIn();
    TRELM::getInstance()->logIn();
    ASSERT_TRUE(deliver());
    EXPECT_EQ(storedId(), 9);

    // Once the reply is in, a new request goes out, and it carries the id just stored.
    TRELM::getInstance()->logIn();
    ASSERT_TRUE(deliver());
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(bodyOf(requests[1]).substr(bodyOf(requests[1]).size() - 5), "&id=9");
}

}  // namespace
