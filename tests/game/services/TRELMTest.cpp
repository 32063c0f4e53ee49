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
#include "game/ads/AdsManager.h"
#include "game/services/TRELM.h"
#include "tests/game/JvmGameFixture.h"

using bridge_test::answer;
using engine::LanguageType;
using game_test::bridgeCalls;
using game_test::LogCapture;

namespace {

class TRELMTest : public game_test::JvmGameFixture {
protected:
    void SetUp() override {
        JvmGameFixture::SetUp();
        setenv("IDLEBATTLE_REGISTRATION_HOST", server.url("").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("IDLEBATTLE_REGISTRATION_HOST");
        unsetenv("IDLEBATTLE_REGISTRATION_PASSWORD");
        JvmGameFixture::TearDown();
    }

    // A new launch: fresh singletons on a fresh store that holds the device id, if any.
    void launch(LanguageType language, std::optional<int> storedId) {
        start({.language = language});
        if (storedId) store().setIntegerForKey("device_id", *storedId);
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static int storedId() { return store().getIntegerForKey("device_id", 0); }
    static bool dialogAds() { return AdsManager::getInstance()->getHasDialogAds(); }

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

TEST_F(TRELMTest, OnlyTheFirstWellFormedReplyIsStored) {
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        int id;
        bool dialogAds;
    };
    const Case cases[] = {
        {"an id", {200, R"({"USERID": 1234})"}, 1234, false},
        {"an id and the dialog ads", {200, R"({"USERID": 1234, "DIALOGAD": 1})"}, 1234, true},
        {"the dialog ads alone keep the id", {200, R"({"DIALOGAD": "1"})"}, 77, true},
        {"a dialog-ad flag of false still counts", {200, R"({"DIALOGAD": false})"}, 77, true},
        {"nothing of use", {200, R"({"OTHER": 1})"}, 77, false},
        {"status 500", {500, R"({"USERID": 5, "DIALOGAD": 1})"}, 77, false},
        {"not JSON", {200, "<html>busy</html>"}, 77, false},
        {"an empty body", {200, ""}, 77, false},
        {"an array", {200, R"([{"USERID": 5}])"}, 77, false},
        {"an id as text", {200, R"({"USERID": "1234", "DIALOGAD": 1})"}, 77, false},
        {"a fractional id", {200, R"({"USERID": 12.5})"}, 77, false},
        {"a negative id", {200, R"({"USERID": -3})"}, 77, false},
        {"an id past 32 bits", {200, R"({"USERID": 99999999999})"}, 77, false},
        {"a dialog-ad flag that is an object", {200, R"({"USERID": 5, "DIALOGAD": {}})"}, 77, false},
        {"a dropped connection", {200, "", true}, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(LanguageType::ENGLISH, 77);
        LogCapture log;
        registerWith(c.reply);
        EXPECT_EQ(storedId(), c.id);
        EXPECT_EQ(dialogAds(), c.dialogAds);
        bool applied = c.id != 77 || c.dialogAds || c.reply.body == R"({"OTHER": 1})";
        EXPECT_EQ(log.lines().empty(), applied);

        // A second registration in the same process: its reply counts only when none did before.
        registerWith({200, R"({"USERID": 5, "DIALOGAD": 1})"});
        EXPECT_EQ(storedId(), applied ? c.id : 5);
        EXPECT_EQ(dialogAds(), applied ? c.dialogAds : true);
    }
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
