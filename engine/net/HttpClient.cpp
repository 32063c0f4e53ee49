/*
 * Runs HTTP requests one at a time on a worker thread and delivers each result on the main thread.
 * send() queues a job holding the request's settings, run() takes jobs in order, perform() carries
 * out the transfer with libcurl, and a task posted to MainThreadQueue calls the request's
 * callback. The mutex guards the queue and the stop flag, while the hold flag and the symbol
 * lookup are process-wide atomics that outlive any one client. A request is retained from send()
 * until its completion, or the client, lets go of it.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/base/LibrarySymbol.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Singleton.h"

namespace engine {

// libcurl and the two dozen libraries it brings load on the worker before its first transfer, not
// with the program: a start that sends a request at once need not wait for them.
struct CurlFunctions {
    // decltype takes only the types, so nothing here refers to libcurl at link time. easySetopt is
    // variadic: numeric options must be passed as long, hence the 1L and the casts in perform().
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

namespace {

std::atomic<SymbolLookup> symbolLookup{&dlsym};
std::atomic<bool> transfersHeld{false};

// False, with one log line, when libcurl or one of its functions cannot be found. The library
// stays loaded for the process and is set up once.
bool loadCurl(SymbolLookup lookup, CurlFunctions& curl) {
    // Opened on the first call only, and a null result is kept as well. Later clients share the
    // handle but fill their own function table through their own lookup.
    static void* const library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library || !resolveSymbol(library, "curl_global_init", curl.globalInit, lookup) ||
        !resolveSymbol(library, "curl_easy_init", curl.easyInit, lookup) ||
        !resolveSymbol(library, "curl_easy_setopt", curl.easySetopt, lookup) ||
        !resolveSymbol(library, "curl_easy_perform", curl.easyPerform, lookup) ||
        !resolveSymbol(library, "curl_easy_getinfo", curl.easyGetinfo, lookup) ||
        !resolveSymbol(library, "curl_easy_strerror", curl.easyStrerror, lookup) ||
        !resolveSymbol(library, "curl_easy_cleanup", curl.easyCleanup, lookup) ||
        !resolveSymbol(library, "curl_slist_append", curl.slistAppend, lookup) ||
        !resolveSymbol(library, "curl_slist_free_all", curl.slistFreeAll, lookup)) {
        const char* why = dlerror();
        log("http: libcurl cannot be loaded (%s); every request fails", why ? why : "a function is missing");
        return false;
    }
    static std::once_flag setUp;
    std::call_once(setUp, [&curl] { curl.globalInit(CURL_GLOBAL_DEFAULT); });
    return true;
}

// The protocols a transfer may use, and those a redirect may lead to, by the names where this
// libcurl has those options (7.85 on) and by the older bit masks where it has not.
struct ProtocolOption {
    CURLoption names;
    CURLoption mask;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
constexpr ProtocolOption kProtocolOptions[] = {{CURLOPT_PROTOCOLS_STR, CURLOPT_PROTOCOLS},
                                               {CURLOPT_REDIR_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS}};
#pragma GCC diagnostic pop

bool restrictToHttp(const CurlFunctions& api, CURL* curl) {
    for (const ProtocolOption& option : kProtocolOptions) {
        // A libcurl older than the string options rejects them as unknown, and the mask is tried
        // instead. Only when both forms fail is the restriction reported as missing.
        if (api.easySetopt(curl, option.names, "http,https") == CURLE_OK) continue;
        if (api.easySetopt(curl, option.mask, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)) !=
            CURLE_OK)
            return false;
    }
    return true;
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

// libcurl may call this many times for one body. The room left is computed so that it cannot wrap
// below zero: with a limit of 100 and 90 bytes held, 10 more are accepted and 11 are refused
// whole. The flag lets perform() tell this refusal from other write errors.
size_t appendWithin(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    std::size_t length = size * count;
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

void HttpClient::setSymbolLookup(SymbolLookup lookup) {
    // Null restores dlsym. A client copies the lookup when it is constructed, so one that already
    // exists is unaffected.
    symbolLookup = lookup ? lookup : &dlsym;
}

// Checked only when the worker is about to take a job: a transfer under way carries on, and new
// requests keep queueing.
void HttpClient::holdTransfers() {
    transfersHeld = true;
}

void HttpClient::releaseTransfers() {
    transfersHeld = false;
    if (HttpClient* client = Singleton<HttpClient>::find()) {
        // Under the lock, so that a worker between its check and its wait cannot miss the wake.
        std::lock_guard lock(client->mutex_);
        client->wake_.notify_all();
    }
}

HttpClient::HttpClient() : lookup_(symbolLookup) {
    worker_ = std::thread([this] { run(); });
}

// The worker looks at stopping_ only between jobs, so join() waits for a transfer in progress to
// end. Jobs still queued are dropped without a callback, and the reference send() took for each is
// released here, once the worker can no longer touch the queue.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    for (Job& job : queue_)
        job.request->release();
    queue_.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    // Counted before the job becomes visible to the worker, so the matching decrement cannot come
    // first.
    ++inFlight_;
    // The settings are read on the sending thread; a timeout changed later applies only to later
    // sends.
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
            // Stopping wins over a hold, so a client can be destroyed while transfers are held.
            wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !transfersHeld); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released by now, so send() never waits for a transfer.
        auto* response = new HttpResponse();
        perform(job, *response);
        auto completion = std::make_shared<Completion>(job.request, response);
        MainThreadQueue::post([completion = std::move(completion)] {
            completion->response->request_ = completion->request;
            // The client may be gone before this task runs, in which case the callback gets null
            // for it.
            HttpClient* client = Singleton<HttpClient>::find();
            if (const auto& callback = completion->request->getResponseCallback())
                callback(client, completion->response);
            // The callback itself may destroy the client, so it is looked up again before its
            // count is touched.
            if (client && client == Singleton<HttpClient>::find()) --client->inFlight_;
        });
    }
}

void HttpClient::perform(const Job& job, HttpResponse& response) {
    // Tried once per client: after a failed load curl_ stays null and each later request fails at
    // once.
    if (!curlLoaded_) {
        curl_ = std::make_unique<CurlFunctions>();
        if (!loadCurl(lookup_, *curl_)) curl_.reset();
        curlLoaded_ = true;
    }
    const CurlFunctions* api = curl_.get();
    if (!api) {
        response.error_ = "libcurl cannot be loaded";
        return;
    }
    CURL* curl = api->easyInit();
    if (!curl) {
        response.error_ = "cannot start a transfer";
        return;
    }
    // Without the restriction a URL from a reply could read a local file or reach another service.
    if (!restrictToHttp(*api, curl)) {
        if (!restrictionMissingLogged_)
            log("http: this libcurl cannot keep transfers to http and https; every request is refused");
        restrictionMissingLogged_ = true;
        response.error_ = "this libcurl cannot keep transfers to http and https";
        api->easyCleanup(curl);
        return;
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : job.headers)
        headers = api->slistAppend(headers, line.c_str());
    api->easySetopt(curl, CURLOPT_URL, job.url.c_str());
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, which would be unsound in a process with
    // several threads.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // This limits the whole transfer in seconds, connecting included, not the wait for a single
    // read. A large reply that arrives steadily is still cut off when it runs out.
    api->easySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    api->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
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
            // Replaces only the method name; the POSTFIELDS set below are what make libcurl send a
            // body.
            api->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            api->easySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    // Setting POSTFIELDS would turn a GET into a POST, so a GET's request data is not sent.
    if (job.type != HttpRequest::Type::GET) {
        // libcurl keeps the pointer without copying, so job must outlive easyPerform. The explicit
        // size lets the body contain zero bytes, where libcurl would otherwise stop at the first.
        api->easySetopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        api->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    }
    CURLcode result = api->easyPerform(curl);
    if (result == CURLE_OK) {
        api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.code_);
        // CURLE_OK means only that a reply arrived. A 404 counts as failed here but keeps its
        // code, headers and body, whereas a transfer that broke off gets code -1.
        response.succeeded_ = response.code_ >= 200 && response.code_ < 300;
        if (!response.succeeded_) response.error_ = "HTTP status " + std::to_string(response.code_);
    } else if (body.overflowed) {
        response.code_ = -1;
        response.data_.clear();
        response.error_ = "the reply is larger than " + std::to_string(job.maxResponseSize) + " bytes";
    } else {
        response.code_ = -1;
        // The buffer holds the more specific message, but libcurl does not fill it for every
        // error.
        response.error_ = error[0] ? error : api->easyStrerror(result);
    }
    // Freed only after the transfer, because libcurl uses the list itself and not a copy.
    api->slistFreeAll(headers);
    api->easyCleanup(curl);
}

}  // namespace engine
