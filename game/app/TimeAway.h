#pragma once

#include <cstdint>

// The battle while the app is away goes on at a falling morale. The departure's forecast (the
// time-away notifications) and the return's catch-up both follow this one curve, so that what the
// notifications announce is what the return credits.
namespace time_away {

constexpr int32_t kFloorMorale = 50;

// Seconds until morale m has fallen to the floor: (m - 50) x 360 at 100 or less, else
// (m - 100) x 180 + 18000; 18000 at 100, 27000 at 150, negative below 50.
int64_t spanToFloor(int32_t morale);

// The morale `seconds` after leaving at m: it falls by 1 every 180 s while above 100, then by 1
// every 360 s, and never below the floor (a morale at or below 100 falls 1 per 360 s from the
// start).
float moraleAfter(int32_t morale, float seconds);

// The points, in tenths, that one second away credits at attack power `power` and at `morale`
// (percent, as moraleAfter gives it): power x (morale / 100) / 5 in single precision, truncated and
// saturating at the int64 limits.
int64_t creditPerSecond(int64_t power, float morale);

// The monster's HP in tenths over the seconds credited at the falling morale, from `morale` at
// leaving: each second it loses power x q / 10 (q = morale / 100) while above 0, never goes below
// 0, and every fifth second from the first it regains `regen` while above 0.
int64_t monsterHpOverSpan(int64_t hp, int64_t power, int32_t morale, int64_t regen, int64_t seconds);

// The monster's HP in tenths over `seconds` at the floor: each second it loses power x 50 / 100 / 10
// and every fifth second from the first regains `regen`; once at 0 or less it is 0 and stays so.
// A monster that comes back to the same HP after five seconds does so for ever, so those cycles are
// skipped: weeks away take no longer than their first cycles.
int64_t monsterHpOverTail(int64_t hp, int64_t power, int64_t regen, int64_t seconds);

// The whole morale kept after `elapsed` seconds away: the curve's value, truncated.
int32_t keptMorale(int32_t morale, int64_t elapsed);

}  // namespace time_away
