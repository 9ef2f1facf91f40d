#pragma once
// A moment as the calendar of UTC shows it, computed without the C library's time zone state, so
// any thread may ask and every platform gives the same answer.
#include <cstdint>

struct TUtcTime {
    int Year = 1970, Month = 1, Day = 1;  // Month 1 to 12
    int Hour = 0, Minute = 0, Second = 0;
    int DayOfWeek = 4;  // 0 is Sunday
};

// moment: seconds since 1970-01-01 00:00 UTC, in 64 bits on every platform: the 32-bit Windows
// C library's time_t ends in 2038.
TUtcTime ToUtcTime(std::int64_t moment);

// Now, in the same seconds.
std::int64_t UnixTimeNow();
