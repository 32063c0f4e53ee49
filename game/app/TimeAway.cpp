/*
 * Works out what the battle comes to while the app is away: the morale left after some seconds,
 * the points a second credits, and the monster's HP. moraleAfter is the one curve behind
 * keptMorale and monsterHpOverSpan, and spanToFloor tells when that curve goes flat.
 * monsterHpOverTail can then carry the HP on with a fixed loss per second. No function here keeps
 * state, so each result follows from its arguments alone.
 */
#include "game/app/TimeAway.h"

#include <algorithm>

#include "game/common/Int64Math.h"

namespace time_away {

namespace {
constexpr int64_t kSecondsPerStepAbove100 = 180;
constexpr int64_t kSecondsPerStepBelow100 = 360;
// The monster regains its regeneration on every fifth second of the time away.
constexpr int64_t kRegenPeriod = 5;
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
        // Seconds until the slope changes: from 150 it is 50 x 180 = 9000, so 9360 seconds away
        // give 100 - 360 / 360 = 99.
        const float to100 = static_cast<float>(static_cast<int64_t>(morale - 100) * kSecondsPerStepAbove100);
        value = seconds < to100 ? m - seconds / kSecondsPerStepAbove100
                                : 100.0f - (seconds - to100) / kSecondsPerStepBelow100;
    } else {
        value = m - seconds / kSecondsPerStepBelow100;
    }
    // A morale that starts below the floor is lifted to it, even at 0 seconds: 40 gives 50.
    return std::max(value, static_cast<float>(kFloorMorale));
}

int64_t creditPerSecond(int64_t power, float morale) {
    const float factor = morale / 100;
    return truncateToInt64(static_cast<float>(power) * factor / 5);
}

int64_t monsterHpOverSpan(int64_t hp, int64_t power, int32_t morale, int64_t regen, int64_t seconds) {
    const float attack = static_cast<float>(power);
    for (int64_t second = 0; second < seconds; ++second) {
        if (hp > 0) {
            const float factor = moraleAfter(morale, static_cast<float>(second)) / 100;
            hp = truncateToInt64(static_cast<float>(hp) - attack * factor / 10);
        }
        // Dead, the monster regains nothing for the rest of the span.
        if (hp <= 0) return 0;
        // The death test comes first, so regeneration never revives a monster here.
        if (second % kRegenPeriod == 0) hp = addSaturating(hp, regen);
    }
    return hp;
}

int64_t monsterHpOverTail(int64_t hp, int64_t power, int64_t regen, int64_t seconds) {
    if (hp <= 0) return hp;
    const float damage = static_cast<float>(multiplySaturating(power, 50)) / 100 / 10;
    int64_t cycleStart = hp;
    for (int64_t second = 0; second < seconds; ++second) {
        const int64_t phase = second % kRegenPeriod;
        hp = truncateToInt64(static_cast<float>(hp) - damage);
        // Regained before the zero test, unlike in monsterHpOverSpan, so on these seconds `regen`
        // can bring a hit that reached 0 back above it.
        if (phase == 0) hp = addSaturating(hp, regen);
        if (hp <= 0) return 0;
        // The skip moves by whole cycles to keep the phase: of 23 seconds, at second 4, it adds
        // (23 - 1 - 4) / 5 x 5 = 15, and seconds 20 to 22 still run.
        if (phase == kRegenPeriod - 1) {
            // The HP after a cycle is all the next cycle depends on: the same HP, the same cycle.
            if (hp == cycleStart) second += (seconds - 1 - second) / kRegenPeriod * kRegenPeriod;
            cycleStart = hp;
        }
    }
    return hp;
}

int32_t keptMorale(int32_t morale, int64_t elapsed) {
    // Truncation drops a started point at once: 100 after one second is about 99.997 and is kept
    // as 99.
    return static_cast<int32_t>(moraleAfter(morale, static_cast<float>(elapsed)));
}

}  // namespace time_away
