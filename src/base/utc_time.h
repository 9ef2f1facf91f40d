#pragma once
// A moment as the calendar of UTC shows it, computed without the C library's time zone state, so
// any thread may ask and every platform gives the same answer.
#include <cstdint>
#include <string>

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

// The moment as ISO 8601 writes a UTC time to the second: "2026-12-14T05:37:56Z", twenty
// characters for the years 0000 to 9999.
std::string Iso8601Utc(std::int64_t moment);

// The days of a month (1 to 12): 28 to 31, February 29 in the leap years of the Gregorian calendar.
int DaysInMonth(int year, int month);
