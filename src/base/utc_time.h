#pragma once
// A moment as the calendar of UTC shows it, computed without the C library's time zone state, so
// any thread may ask and every platform gives the same answer.
#include <ctime>

struct TUtcTime {
    int Year = 1970, Month = 1, Day = 1;  // Month 1 to 12
    int Hour = 0, Minute = 0, Second = 0;
    int DayOfWeek = 4;  // 0 is Sunday
};

TUtcTime ToUtcTime(std::time_t moment);
