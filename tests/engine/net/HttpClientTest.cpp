#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Driver.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::Driver;
using engine::testing::LogCapture;

namespace {

// libcurl as one without some options would be: its setopt answers that it does not know them, and
// passes every other option to the real one.
using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
Setopt realSetopt = nullptr;
std::set<CURLoption> missingOptions;

CURLcode setoptWithoutSome(CURL* curl, CURLoption option, ...) {
    // Returns before the argument list is opened, so there is nothing to close on this path.
    if (missingOptions.count(option)) return CURLE_UNKNOWN_OPTION;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    // The option's number tells the type of its one argument.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        // Reading a variadic argument as the wrong type is undefined, so the type comes from
        // curl's numbering, where options below 10000 take a long. CURLOPT_PROTOCOLS is 181 and
        // lands here, while CURLOPT_PROTOCOLS_STR is 10318 and goes on as a pointer.
        result = realSetopt(curl, option, va_arg(arguments, long));
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        // Numbers from 30000 up to 40000 take a curl_off_t, which can be wider than a long or a
        // pointer on some platforms.
        result = realSetopt(curl, option, va_arg(arguments, curl_off_t));
    } else {
        // Strings, lists, callbacks and blobs all arrive as pointers, so one branch serves them.
        result = realSetopt(curl, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

void* lookupWithoutSomeOptions(void* library, const char* name) {
    void* found = dlsym(library, name);
    // Every other name gets its real address, so the client otherwise works with the true library.
    if (std::strcmp(name, "curl_easy_setopt") != 0) return found;
    realSetopt = reinterpret_cast<Setopt>(found);
    return reinterpret_cast<void*>(&setoptWithoutSome);
}

class HttpClientTest : public ::testing::Test {
protected:
    // The client goes first, while the server, the driver and the list of responses still exist,
    // because members are destroyed after this body. The hold, the lookup and the missing options
    // live outside the fixture and would carry over into the next test if they were not reset.
    ~HttpClientTest() override {
        HttpClient::destroyInstance();
        HttpClient::releaseTransfers();
        HttpClient::setSymbolLookup(nullptr);
        missingOptions.clear();
    }

    // Waits for the worker's completion to reach the main-thread queue, then runs one frame.
    bool runUntilAnswered(std::size_t answers) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The count is the total collected so far, not the number still to come: a test that sends
        // a second request later waits for 2. One frame may deliver several answers at once.
        while (responses.size() < answers) {
            if (MainThreadQueue::pendingCount() == 0) {
                // The clock is looked at only while the queue is empty, so answers that are ready
                // are still delivered after the deadline.
                if (std::chrono::steady_clock::now() > deadline) return false;
                std::this_thread::yield();
                continue;
            }
            driver.step();
        }
        return true;
    }

    HttpRequest* post(const std::string& url, const std::string& body) {
        auto* request = HttpRequest::create();
        request->setRequestType(HttpRequest::Type::POST);
        request->setUrl(url);
        request->setTag("register");
        request->setHeaders(
            {"Authorization: Basic dXNlcjpwYXNz", "Content-Type: application/x-www-form-urlencoded"});
        request->setRequestData(body.data(), body.size());
        request->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            // Held by a RefPtr, so that the test can examine the response after the callback has
            // returned.
            responses.emplace_back(response);
        });
        return request;
    }

    Driver driver;
    LocalHttpServer server;
    std::vector<RefPtr<HttpResponse>> responses;
};

TEST_F(HttpClientTest, PostsHeadersAndBodyAndAnswersOnTheMainThread) {
    server.script({200, R"({"USERID":7})"});
    std::thread::id mainThread = std::this_thread::get_id();
    HttpRequest* request = post(server.url("/register"), "pn=a&pv=1");
    // Replaces the callback set by post() with one that also checks which thread it runs on.
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        responses.emplace_back(response);
    });
    HttpClient::getInstance()->send(request);
    // A request counts as in flight from the moment it is sent, and the count falls back to 0 once
    // its answer has been delivered.
    EXPECT_EQ(HttpClient::getInstance()->inFlight(), 1u);
    ASSERT_TRUE(runUntilAnswered(1));
    EXPECT_EQ(HttpClient::getInstance()->inFlight(), 0u);
    const HttpResponse& response = *responses[0];
    EXPECT_TRUE(response.isSucceed());
    EXPECT_EQ(response.getResponseCode(), 200);
    EXPECT_EQ(response.getResponseDataString(), R"({"USERID":7})");
    EXPECT_EQ(response.getHttpRequest()->getTag(), "register");

    std::string seen = server.requests().at(0);
    EXPECT_EQ(seen.rfind("POST /register HTTP/1.1\r\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos);
    // The body comes last in the raw request, and "pn=a&pv=1" is 9 characters long.
    EXPECT_EQ(seen.substr(seen.size() - 9), "pn=a&pv=1");
}

TEST_F(HttpClientTest, FailuresAreReportedNotCrashes) {
    struct Case {
        LocalHttpServer::Reply reply;
        bool succeeded;
        long code;
    };
    // Success follows the HTTP status and not the content, so a 200 that is not JSON succeeds. A
    // 500 keeps its code, while a reply that never arrives whole is reported as -1.
    const Case cases[] = {
        {{500, "oops"}, false, 500},
        {{200, "not json"}, true, 200},
        {{0, "", true}, false, -1},  // dropped connection
        {LocalHttpServer::truncated("a body cut short"), false, -1},
        {LocalHttpServer::slow("slow", 1500), false, -1},  // past the read timeout below
    };
    // The slow case depends on this: with a longer timeout its reply would arrive and count as a
    // success.
    HttpClient::getInstance()->setTimeoutForRead(1);
    // Replies are scripted in the order of the cases, and the checks below pair answer i with case
    // i, so answers have to come back in the order of sending.
    for (const Case& c : cases)
        server.script(c.reply);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        HttpClient::getInstance()->send(post(server.url(), "x"));
    ASSERT_TRUE(runUntilAnswered(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(responses[i]->isSucceed(), cases[i].succeeded) << i;
        EXPECT_EQ(responses[i]->getResponseCode(), cases[i].code) << i;
        if (!cases[i].succeeded) {
            EXPECT_FALSE(responses[i]->getErrorBuffer().empty()) << i;
        }
    }
}

TEST_F(HttpClientTest, ARequestCanBeSentAgainAsItWas) {
    server.script({200, "first"});
    server.script({200, "second"});
    RefPtr<HttpRequest> request = post(server.url("/again"), "body");
    HttpClient::getInstance()->send(request.get());
    ASSERT_TRUE(runUntilAnswered(1));
    // Sends the request object taken from the first response. The server has to see the same bytes
    // twice, so sending must not use up or alter the request.
    HttpClient::getInstance()->send(responses[0]->getHttpRequest());
    ASSERT_TRUE(runUntilAnswered(2));
    EXPECT_EQ(responses[1]->getResponseDataString(), "second");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(HttpClientTest, AReplyPastItsSizeLimitFailsAndKeepsNothing) {
    server.script({200, std::string(4096, 'x')});
    server.script({200, std::string(4096, 'y')});
    // The body is 4096 bytes. A limit of 4095 refuses it and a limit of 4096 lets it through, so
    // the limit itself is still allowed.
    for (std::size_t limit : {4095u, 4096u}) {
        HttpRequest* request = post(server.url(), "x");
        request->setMaxResponseSize(limit);
        HttpClient::getInstance()->send(request);
    }
    ASSERT_TRUE(runUntilAnswered(2));
    EXPECT_FALSE(responses[0]->isSucceed());
    EXPECT_TRUE(responses[0]->getResponseData().empty());
    EXPECT_EQ(responses[0]->getErrorBuffer(), "the reply is larger than 4095 bytes");
    EXPECT_TRUE(responses[1]->isSucceed());
    EXPECT_EQ(responses[1]->getResponseData().size(), 4096u);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    std::string file = driver.tempDir() + "/secret.txt";
    // The file really exists and has content, so an empty answer shows that the scheme was refused
    // and not that there was nothing to read.
    FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("secret", out);
    std::fclose(out);
    HttpClient::getInstance()->send(post("file://" + file, ""));
    HttpClient::getInstance()->send(post("ftp://127.0.0.1:1/", ""));
    ASSERT_TRUE(runUntilAnswered(2));
    for (const auto& response : responses) {
        EXPECT_FALSE(response->isSucceed());
        EXPECT_TRUE(response->getResponseData().empty());
    }
}

// On a libcurl without the options that name the protocols the older bit masks keep transfers to
// http and https; on one without either nothing is sent at all.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(HttpClientTest, TransfersKeepToHttpWhateverOptionsTheLibcurlHasOrNoneIsSent) {
    struct Case {
        const char* what;
        std::set<CURLoption> missing;
        bool sent;
    };
    const Case cases[] = {
        {"the names", {}, true},
        {"only the bit masks", {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR}, true},
        {"the names for redirects missing", {CURLOPT_REDIR_PROTOCOLS_STR}, true},
        {"neither",
         {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR, CURLOPT_PROTOCOLS, CURLOPT_REDIR_PROTOCOLS},
         false},
    };
    std::string file = driver.tempDir() + "/secret.txt";
    FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("secret", out);
    std::fclose(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpClient::destroyInstance();
        responses.clear();
        missingOptions = c.missing;
        HttpClient::setSymbolLookup(&lookupWithoutSomeOptions);
        server.script({200, "served"});
        // The server's record grows over the cases, so the count before sending is what shows that
        // nothing was added.
        const std::size_t seen = server.requests().size();
        LogCapture log;
        HttpClient::getInstance()->send(post(server.url(), "x"));
        HttpClient::getInstance()->send(post("file://" + file, ""));
        HttpClient::getInstance()->send(post("ftp://127.0.0.1:1/", ""));
        ASSERT_TRUE(runUntilAnswered(3));
        EXPECT_EQ(responses[0]->isSucceed(), c.sent);
        EXPECT_EQ(responses[0]->getResponseDataString(), c.sent ? "served" : "");
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_FALSE(responses[i]->isSucceed()) << i;
            EXPECT_TRUE(responses[i]->getResponseData().empty()) << i;
        }
        // Three requests are refused in the last case, but the reason is logged once for the
        // client and not once per request.
        EXPECT_EQ(log.count("cannot keep transfers to http and https; every request is refused"),
                  c.sent ? 0 : 1);
        if (!c.sent) {
            for (const auto& response : responses)
                EXPECT_EQ(response->getErrorBuffer(), "this libcurl cannot keep transfers to http and https");
            EXPECT_EQ(server.requests().size(), seen) << "nothing sent";
        }
    }
}
#pragma GCC diagnostic pop

TEST_F(HttpClientTest, HeldTransfersWaitUnperformedUntilTheRelease) {
    server.script({200, "first"});
    server.script({200, "second"});
    // Called before the first getInstance(), so that no worker can start on a request ahead of the
    // hold.
    HttpClient::holdTransfers();
    HttpClient::getInstance()->send(post(server.url("/a"), "x"));
    HttpClient::getInstance()->send(post(server.url("/b"), "y"));
    // Time for a worker that ignored the hold to reach the server: nothing may arrive.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < deadline && server.requests().empty()) {
        // Frames keep running while waiting, so an answer delivered in spite of the hold would
        // show up in the responses.
        driver.step();
        std::this_thread::yield();
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(responses.empty());
    // Held requests already count as in flight, although nothing has been sent to the server.
    EXPECT_EQ(HttpClient::getInstance()->inFlight(), 2u);

    HttpClient::releaseTransfers();
    ASSERT_TRUE(runUntilAnswered(2));
    EXPECT_EQ(responses[0]->getResponseDataString(), "first");
    EXPECT_EQ(responses[1]->getResponseDataString(), "second");
}

TEST_F(HttpClientTest, NothingListeningGivesAFailedResponse) {
    RefPtr<HttpRequest> request = post("http://127.0.0.1:1/", "x");
    HttpClient::getInstance()->send(request.get());
    ASSERT_TRUE(runUntilAnswered(1));
    EXPECT_FALSE(responses[0]->isSucceed());
    EXPECT_EQ(responses[0]->getResponseCode(), -1);
}

TEST_F(HttpClientTest, TeardownWithAnswersStillQueuedLeaksNothing) {
    server.script({200, "late"});
    HttpClient::getInstance()->send(post(server.url(), "x"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the answer is queued but runs no frame, so the callback has not been called when
    // the client is destroyed.
    while (MainThreadQueue::pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    // Destroyed before the queue is cleared, so the queued answer outlives its client for a moment
    // and has to cope with that.
    HttpClient::destroyInstance();
    MainThreadQueue::clear();  // the answer is dropped unseen; the sanitizer build checks for leaks
    EXPECT_TRUE(responses.empty());
}

}  // namespace
