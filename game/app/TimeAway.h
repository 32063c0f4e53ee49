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

// The whole morale kept after `elapsed` seconds away: the curve's value, truncated.
int32_t keptMorale(int32_t morale, int64_t elapsed);

}  // namespace time_away
