/*
 * Returns either the system's time and zone or values set by hand, with a separate switch for
 * each. The state is process-wide and atomic.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {
std::atomic<bool> g_set{false};
std::atomic<int64_t> g_micros{0};
std::atomic<bool> g_zoneSet{false};
std::atomic<int32_t> g_utcOffset{0};
}  // namespace

int64_t Clock::nowMicros() {
    if (g_set) return g_micros;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// At -1 microsecond this gives -(1000000 / 1000000) = -1, where plain division would give 0.
int64_t Clock::now() {
    int64_t micros = nowMicros();
    // Floor, so a set clock just before the epoch does not round up.
    return micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
}

std::tm Clock::localTime(int64_t epochSeconds) {
    std::tm result{};
    if (g_zoneSet) {
        // Shifting the time and breaking it down as UTC yields local fields without touching the
        // process's zone.
        auto shifted = static_cast<time_t>(epochSeconds + g_utcOffset);
        gmtime_r(&shifted, &result);
        result.tm_isdst = 0;
        result.tm_gmtoff = g_utcOffset;
        result.tm_zone = "";
    } else {
        auto t = static_cast<time_t>(epochSeconds);
        localtime_r(&t, &result);
    }
    return result;
}

void Clock::set(int64_t epochSeconds) {
    setMicros(epochSeconds * 1000000);
}

void Clock::setMicros(int64_t epochMicros) {
    // The value goes in before the flag, so a thread that sees the flag reads the new time.
    g_micros = epochMicros;
    g_set = true;
}

void Clock::advance(double seconds) {
    // A clock not yet set is first frozen at the present system time.
    if (!g_set) setMicros(nowMicros());
    g_micros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

void Clock::useSystemTime() {
    g_set = false;
}
bool Clock::isSet() {
    return g_set;
}

void Clock::setUtcOffset(int32_t seconds) {
    g_utcOffset = seconds;
    g_zoneSet = true;
}

void Clock::useSystemZone() {
    g_zoneSet = false;
}

}  // namespace engine
