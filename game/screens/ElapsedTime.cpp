/*
 * Turns a stored start time into hours, minutes and seconds, bounding the span before it is
 * narrowed to 32 bits.
 */
#include "game/screens/ElapsedTime.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game/common/Int64Math.h"

ElapsedTime elapsedSince(int64_t since, const char* what) {
    constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
    int64_t span = subtractSaturating(engine::Clock::now(), since);
    if (span < 0 || span > kLongest) {
        const int64_t kept = std::clamp<int64_t>(span, 0, kLongest);
        engine::log("%s lasted %lld seconds, outside 0..%lld; it shows as %lld seconds", what,
                    static_cast<long long>(span), static_cast<long long>(kLongest),
                    static_cast<long long>(kept));
        span = kept;
    }
    const auto secs = static_cast<int32_t>(span);
    const int32_t hours = secs / 3600;
    // Minutes within the hour: 7384 seconds give 2 hours, 123 - 120 = 3 minutes and 7384 - 180 -
    // 7200 = 4 seconds.
    const int32_t minutes = secs / 60 - hours * 60;
    return {hours, minutes, secs - minutes * 60 - hours * 3600};
}
