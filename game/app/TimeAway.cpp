#include "game/app/TimeAway.h"

#include <algorithm>

#include "game/common/Int64Math.h"

namespace time_away {

namespace {
constexpr int64_t kSecondsPerStepAbove100 = 180;
constexpr int64_t kSecondsPerStepBelow100 = 360;
}  // namespace

int64_t spanToFloor(int32_t morale) {
    const int64_t m = morale;
    if (m <= 100) return (m - kFloorMorale) * kSecondsPerStepBelow100;
    return (m - 100) * kSecondsPerStepAbove100 + (100 - kFloorMorale) * kSecondsPerStepBelow100;
}

float moraleAfter(int32_t morale, float seconds) {
    const float m = static_cast<float>(morale);
    float value;
    if (morale > 100) {
        const float to100 = static_cast<float>(static_cast<int64_t>(morale - 100) * kSecondsPerStepAbove100);
        value = seconds < to100 ? m - seconds / kSecondsPerStepAbove100
                                : 100.0f - (seconds - to100) / kSecondsPerStepBelow100;
    } else {
        value = m - seconds / kSecondsPerStepBelow100;
    }
    return std::max(value, static_cast<float>(kFloorMorale));
}

int64_t creditPerSecond(int64_t power, float morale) {
    const float factor = morale / 100;
    return truncateToInt64(static_cast<float>(power) * factor / 5);
}

int32_t keptMorale(int32_t morale, int64_t elapsed) {
    return static_cast<int32_t>(moraleAfter(morale, static_cast<float>(elapsed)));
}

}  // namespace time_away
