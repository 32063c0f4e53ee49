#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// Every wall-clock read of the game goes through here, so tests can set the time and the zone.
class Clock {
public:
    // Seconds since the epoch.
    static int64_t now();
    // Microseconds since the epoch (the set clock keeps fractions of a second).
    static int64_t nowMicros();
    // Local time broken down, in the set zone when one is set, else the system's.
    static std::tm localTime(int64_t epochSeconds);

    // Test seams. A set clock stands still until advanced.
    static void set(int64_t epochSeconds);
    static void setMicros(int64_t epochMicros);
    static void advance(double seconds);
    static void useSystemTime();
    static bool isSet();
    // Offset of local time from UTC in seconds, replacing the system's zone.
    static void setUtcOffset(int32_t seconds);
    static void useSystemZone();
};

}  // namespace engine
