/*
 * Fetches a number over HTTP and splits it by decimal digits into a date and a time part.
 * updateTimeFromServer sends the request; its completion parses the body with readNumber, stores
 * the three values and then tells the listener. stringToInt uses the same parser, so both accept
 * the same texts.
 */
#include "game/services/TimeManager.h"

#include <cctype>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/net/HttpClient.h"

namespace {

constexpr const char* kTag = "Timestamp";

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [blanks] [sign] digits [. digits] [blanks], the fraction dropped; nothing for anything else.
std::optional<int64_t> readNumber(const std::string& text) {
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && isBlank(text[at]))
        ++at;
    while (end > at && isBlank(text[end - 1]))
        --end;
    bool negative = false;
    // At most one sign is taken, so "+-5" fails at the digit check below.
    if (at < end && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == end || !isDigit(text[at])) return std::nullopt;
    // Gathered as a negative number, whose range reaches one further.
    int64_t value = 0;
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    for (; at < end && isDigit(text[at]); ++at) {
        int digit = text[at] - '0';
        // Tests before multiplying, as signed overflow is undefined. The division rounds toward
        // zero: at -922337203685477580 a further 8 just fits and gives the lowest int64, while a 9
        // is refused.
        if (value < (kLowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (at < end && text[at] == '.') {
        ++at;
        // Digits after the point are optional, so "7." reads as 7, but ".5" was already refused
        // for having none before it.
        while (at < end && isDigit(text[at]))
            ++at;
    }
    // Anything left over spoils the whole text: "12 34" and "1e5" are not numbers here.
    if (at != end) return std::nullopt;
    // The lowest value has no positive counterpart in 64 bits, so negating it below would
    // overflow.
    if (!negative && value == kLowest) return std::nullopt;
    return negative ? value : -value;
}

}  // namespace

TimeManager* TimeManager::getInstance() {
    return engine::Singleton<TimeManager>::get();
}

void TimeManager::destroyInstance() {
    engine::Singleton<TimeManager>::destroy();
}

int64_t TimeManager::stringToInt(const std::string& text) {
    // The text "-1" gives the same result as a failure, so callers cannot tell the two apart.
    return readNumber(text).value_or(-1);
}

void TimeManager::updateTimeFromServer() {
    if (serverUrl.empty()) return;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(serverUrl);
    request->setTag(kTag);
    request->setMaxResponseSize(64 * 1024);
    request->setResponseCallback(
        lifeline.guard([this](engine::HttpClient* client, engine::HttpResponse* response) {
            onTimestampHttpRequestCompleted(client, response);
        }));
    engine::HttpClient::getInstance()->send(request);
}

void TimeManager::onTimestampHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    if (!response->isSucceed()) {
        engine::log("timestamp: the request failed (%s); the last timestamp is kept",
                    response->getErrorBuffer().c_str());
        return;
    }
    std::optional<int64_t> number = readNumber(response->getResponseDataString());
    if (!number) {
        engine::log("timestamp: the reply is not a number; the last timestamp is kept");
        return;
    }
    timestamp = *number;
    if (timestamp >= 0) {
        // 202403151530 splits into date 20240315 and time 1530; 930 gives date 0 and time 930.
        date = timestamp / 10000;
        time = timestamp - date * 10000;
    } else {
        // A negative number is not split: -1 gives -1 for both parts.
        date = timestamp;
        time = timestamp;
    }
    // Called last, so the getters already agree with the arguments inside the callback. The
    // pointer is not owned, so a listener must be unset before it goes away.
    if (listener) listener->onServerTimeReceived(timestamp, date, time);
}
