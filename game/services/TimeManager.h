#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Lifeline.h"

namespace engine {
template <typename T>
class Singleton;
class HttpClient;
class HttpResponse;
}  // namespace engine

// Receives each timestamp the server gives, with its date part (the digits above the last four)
// and its time part (the last four digits).
class TimeServerListener {
public:
    virtual void onServerTimeReceived(int64_t timestamp, int64_t date, int64_t time) = 0;

protected:
    ~TimeServerListener() = default;
};

// Fetches a timestamp, a plain decimal number, from a URL given by the caller. A failed request or
// a reply that is no number changes nothing and reaches no listener. Main thread only; a reply
// that arrives after destroyInstance is dropped.
class TimeManager {
public:
    static TimeManager* getInstance();
    static void destroyInstance();

    void setServer(const std::string& url) { serverUrl = url; }
    // Sends a GET of the URL, tagged "Timestamp"; nothing while no URL is set.
    void updateTimeFromServer();
    void onTimestampHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    int64_t getTimestamp() const { return timestamp; }
    int64_t getDate() const { return date; }
    int64_t getTime() const { return time; }
    // Not owned.
    void setServerTimeListener(TimeServerListener* value) { listener = value; }

    // The text as a decimal number with its fraction dropped ("1530.9" gives 1530); -1 for a text
    // that is no number or does not fit in 64 bits. Blanks around the number are allowed.
    static int64_t stringToInt(const std::string& text);

    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

private:
    friend class engine::Singleton<TimeManager>;
    TimeManager() = default;
    ~TimeManager() = default;

    std::string serverUrl;
    int64_t timestamp = 0;
    int64_t date = 0;
    int64_t time = 0;
    TimeServerListener* listener = nullptr;
    engine::Lifeline lifeline{"the time manager"};
};
