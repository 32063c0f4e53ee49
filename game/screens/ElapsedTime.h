#pragma once

#include <cstdint>

// A span of time as the result and story screens tell it: whole hours, however many, then the
// minutes and seconds within the hour.
struct ElapsedTime {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

// The time from `since` (epoch seconds) to now on the engine's clock. One below zero (the device's
// clock set back, or a damaged stored time) or past 32 bits of seconds logs, naming `what`, and
// gives the nearer of 0 and the 32-bit limit.
ElapsedTime elapsedSince(int64_t since, const char* what);
