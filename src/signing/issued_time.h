#pragma once
// The time a signature file was made, as its "issued" line gives it: UTC to the second, written
// "2026-12-14T05:37:56Z" (Iso8601Utc, base/utc_time.h), always twenty characters with every field
// padded, so that two such texts compare as strings the way the times they name compare.
#include <string_view>

// Whether text is such a time on a day the calendar has: month 01 to 12, a day the month has
// (February 29 in leap years only), hour 00 to 23, minute and second 00 to 59.
bool IsIssuedTime(std::string_view text);

// Whether the issued time a names a moment before b's.
bool IssuedBefore(std::string_view a, std::string_view b);
