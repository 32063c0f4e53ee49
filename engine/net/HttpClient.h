#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/LibrarySymbol.h"
#include "engine/base/Ref.h"

namespace engine {

struct CurlFunctions;
class HttpClient;
class HttpResponse;
template <typename T>
class Singleton;

// What to send. Kept whole by the response, so a request can be sent again as it was.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();
    bool init() { return true; }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Whole header lines, e.g. "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, std::size_t length) { body_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return body_; }
    // Runs on the main thread, at the start of the frame after the reply arrived.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }
    // A reply body past this many bytes ends the transfer as a failure, so a hostile or broken
    // server cannot fill the memory.
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    Callback callback_;
    std::size_t maxResponseSize_ = 8 * 1024 * 1024;
};

class HttpResponse : public Ref {
public:
    HttpResponse() = default;
    // A reply that reached the program some other way than through the client (recorded, or made
    // up to exercise a reader), as the client would hand it to a completion: succeeded for a 2xx
    // status.
    HttpResponse(long code, std::string_view body)
        : succeeded_(code >= 200 && code < 300), code_(code), data_(body.begin(), body.end()) {}
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The transfer completed and the status is 2xx.
    bool isSucceed() const { return succeeded_; }
    // The HTTP status, or -1 when no reply came (refused, dropped, timed out).
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    const std::vector<char>& getResponseHeader() const { return header_; }
    const std::string& getErrorBuffer() const { return error_; }

private:
    friend class HttpClient;
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long code_ = -1;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

// libcurl on one worker thread; requests go out in the order sent and each completion is handed
// to the main thread's queue. Only http and https are spoken, so a URL that came from a reply
// cannot read a local file or reach another kind of service. Nothing here touches the scene graph.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker: a transfer under way finishes, queued ones are dropped unanswered.
    static void destroyInstance();

    void send(HttpRequest* request);
    // Requests sent whose completion has not run yet (a completion that sends another request
    // keeps the count above 0 until that one is answered too).
    std::size_t inFlight() const { return inFlight_; }
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }

    // Where the clients made from now on find libcurl's functions: dlsym, or (for tests) a stand-in
    // that plays an older or lesser libcurl; null restores dlsym. A libcurl that cannot keep the
    // transfers to http and https gets every request refused, with one log line.
    static void setSymbolLookup(SymbolLookup lookup);

    // Requests sent while transfers are held wait in their queue, unperformed, until the release.
    // A host holds them over its start: the worker's first transfer loads libcurl, and the dynamic
    // loader's lock it takes meanwhile would hold up the GL driver's own loading.
    static void holdTransfers();
    static void releaseTransfers();

private:
    // What the worker needs of a request, copied on the main thread: reference counts are not
    // thread-safe, so the worker never touches the request itself.
    struct Job {
        HttpRequest* request = nullptr;  // retained by send(), released on the main thread
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::size_t maxResponseSize = 0;
        int connectTimeout = 0;
        int readTimeout = 0;
    };

    friend class Singleton<HttpClient>;
    HttpClient();
    ~HttpClient();
    void run();
    // On the worker, which alone touches what follows the lookup.
    void perform(const Job& job, HttpResponse& response);

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::atomic<std::size_t> inFlight_{0};
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    const SymbolLookup lookup_;
    // libcurl's functions, looked up before the first transfer; null when that failed.
    std::unique_ptr<CurlFunctions> curl_;
    bool curlLoaded_ = false;
    bool restrictionMissingLogged_ = false;
};

}  // namespace engine
