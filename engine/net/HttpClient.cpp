/*
 * Runs HTTP transfers one at a time on a worker thread and reports each on the main thread. send()
 * copies the request into a Job and queues it; run() takes jobs from the front, has perform() fill
 * a response through libcurl and posts a Completion to MainThreadQueue. The mutex guards the queue
 * and the stop flag, while the timeouts and reference counts belong to the main thread. A request
 * is retained once in send() and released once, by its Completion or by the client's destructor.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/LibrarySymbol.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Singleton.h"

namespace engine {
namespace {

// libcurl and the two dozen libraries it brings load on the worker before its first transfer, not
// with the program: a start that sends a request at once need not wait for them.
struct Curl {
    // decltype takes each signature from curl's header without linking to the library; loadCurl
    // fills the pointers by name.
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

// Null, logged once, when libcurl cannot be loaded. The library stays loaded for the process.
const Curl* loadCurl() {
    // A static initializer runs once even if several threads arrive together. A failure is
    // remembered too, so loading is not tried again.
    static const Curl* const loaded = []() -> const Curl* {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        static Curl curl;
        if (!library || !resolveSymbol(library, "curl_global_init", curl.globalInit) ||
            !resolveSymbol(library, "curl_easy_init", curl.easyInit) ||
            !resolveSymbol(library, "curl_easy_setopt", curl.easySetopt) ||
            !resolveSymbol(library, "curl_easy_perform", curl.easyPerform) ||
            !resolveSymbol(library, "curl_easy_getinfo", curl.easyGetinfo) ||
            !resolveSymbol(library, "curl_easy_strerror", curl.easyStrerror) ||
            !resolveSymbol(library, "curl_easy_cleanup", curl.easyCleanup) ||
            !resolveSymbol(library, "curl_slist_append", curl.slistAppend) ||
            !resolveSymbol(library, "curl_slist_free_all", curl.slistFreeAll)) {
            log("http: libcurl cannot be loaded (%s); every request fails", dlerror());
            return nullptr;
        }
        curl.globalInit(CURL_GLOBAL_DEFAULT);
        return &curl;
    }();
    return loaded;
}

size_t appendTo(char* data, size_t size, size_t count, void* out) {
    auto* buffer = static_cast<std::vector<char>*>(out);
    buffer->insert(buffer->end(), data, data + size * count);
    return size * count;
}

// The body being received, and how far it may grow.
struct BodySink {
    std::vector<char>* data;
    std::size_t limit;
    bool overflowed = false;
};

size_t appendWithin(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    std::size_t length = size * count;
    // Written as a subtraction that cannot wrap. With a limit of 10 and 8 bytes held, 2 more are
    // accepted, while a chunk of 4 is refused whole.
    if (length > sink->limit - std::min(sink->limit, sink->data->size())) {
        sink->overflowed = true;
        return 0;  // anything but the length given ends the transfer
    }
    sink->data->insert(sink->data->end(), data, data + length);
    return length;
}
}  // namespace

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

HttpClient* HttpClient::getInstance() {
    return Singleton<HttpClient>::get();
}

void HttpClient::destroyInstance() {
    Singleton<HttpClient>::destroy();
}

HttpClient::HttpClient() {
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        // The flag changes under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Blocks until a transfer under way has ended. Its completion is still posted, and may run
    // after this client is gone.
    worker_.join();
    // No lock is needed once the worker has been joined.
    for (Job& job : queue_)
        job.request->release();
    queue_.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Keeps the request alive until its Completion or the destructor releases it, whatever the
    // caller does with its own reference.
    request->retain();
    ++inFlight_;
    // A snapshot: changes to the request or the timeouts after this point do not affect the queued
    // job.
    Job job{request,
            request->getRequestType(),
            request->getUrl(),
            request->getHeaders(),
            request->getRequestData(),
            request->getMaxResponseSize(),
            connectTimeout_,
            readTimeout_};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

namespace {
// Hands the finished transfer to the main thread. Whoever destroys the last copy (the main
// thread, when the task runs or the queue is cleared) lets go of the request and the response.
struct Completion {
    HttpRequest* request;
    HttpResponse* response;
    Completion(HttpRequest* r, HttpResponse* p) : request(r), response(p) {}
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    ~Completion() {
        response->release();
        request->release();
    }
};
}  // namespace

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is looked at, so stopping wins over jobs still waiting; the
            // destructor releases those.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        auto* response = new HttpResponse();
        // Runs with the mutex unlocked, so send() does not wait for the network.
        perform(job, *response);
        auto completion = std::make_shared<Completion>(job.request, response);
        // The shared pointer lets the task be copied although Completion cannot be. It is moved in
        // so that the worker's own variable keeps no reference and does not end up doing the
        // release.
        MainThreadQueue::post([completion = std::move(completion)] {
            // Set here and not in perform(), because it touches the request's reference count.
            completion->response->request_ = completion->request;
            // Looked up when the task runs, as the client may have been destroyed since; the
            // callback can then receive a null client.
            HttpClient* client = Singleton<HttpClient>::find();
            if (const auto& callback = completion->request->getResponseCallback())
                callback(client, completion->response);
            // Looked up again because the callback may have destroyed the client, which would
            // leave the pointer dangling.
            if (client && client == Singleton<HttpClient>::find()) --client->inFlight_;
        });
    }
}

void HttpClient::perform(const Job& job, HttpResponse& response) {
    const Curl* api = loadCurl();
    if (!api) {
        response.error_ = "libcurl cannot be loaded";
        return;
    }
    CURL* curl = api->easyInit();
    if (!curl) {
        response.error_ = "cannot start a transfer";
        return;
    }
    // libcurl writes here during the transfer, so the buffer has to outlive the handle.
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : job.headers)
        headers = api->slistAppend(headers, line.c_str());
    api->easySetopt(curl, CURLOPT_URL, job.url.c_str());
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for timeouts, which do not suit a transfer off the main
    // thread.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The casts matter: setopt is variadic, so an int would not be converted to the long it reads.
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // Bounds the whole transfer, connecting included: at the default of 60 seconds a download is
    // cut off even while bytes still arrive.
    api->easySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    api->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    BodySink body{&response.data_, job.maxResponseSize};
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, appendWithin);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &body);
    api->easySetopt(curl, CURLOPT_HEADERFUNCTION, appendTo);
    api->easySetopt(curl, CURLOPT_HEADERDATA, &response.header_);
    switch (job.type) {
        case HttpRequest::Type::GET:
            api->easySetopt(curl, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
            api->easySetopt(curl, CURLOPT_POST, 1L);
            break;
        case HttpRequest::Type::PUT:
            api->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            api->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    // Setting a body makes libcurl perform a POST, so PUT and DELETE send theirs the same way
    // under the name set above. libcurl does not copy the bytes; job holds them until the transfer
    // ends.
    if (job.type != HttpRequest::Type::GET) {
        api->easySetopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        api->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    }
    CURLcode result = api->easyPerform(curl);
    if (result == CURLE_OK) {
        api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.code_);
        // An error status still completes the transfer: a 404 keeps its code, headers and body,
        // with "HTTP status 404" as the error.
        response.succeeded_ = response.code_ >= 200 && response.code_ < 300;
        if (!response.succeeded_) response.error_ = "HTTP status " + std::to_string(response.code_);
    } else if (body.overflowed) {
        response.code_ = -1;
        // A reply over the limit leaves no partial body, whereas other failures keep the bytes
        // that had arrived.
        response.data_.clear();
        response.error_ = "the reply is larger than " + std::to_string(job.maxResponseSize) + " bytes";
    } else {
        response.code_ = -1;
        response.error_ = error[0] ? error : api->easyStrerror(result);
    }
    // The list must outlive the transfer, since libcurl only keeps a pointer to it.
    api->slistFreeAll(headers);
    api->easyCleanup(curl);
}

}  // namespace engine
