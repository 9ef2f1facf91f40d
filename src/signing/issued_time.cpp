/*
 * Checks an issued time in two steps: HasShape matches it against a pattern, character by
 * character, then the fields are read as numbers and checked against the calendar.
 */
#include "signing/issued_time.h"

#include <algorithm>
#include <cstddef>

#include "base/utc_time.h"

namespace {

constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasShape(std::string_view text) {
    return text.size() == kShape.size() &&
           std::equal(text.begin(), text.end(), kShape.begin(), [](char c, char shape) {
               return shape == 'd' ? IsDigit(c) : c == shape;
           });
}

// Only called on text HasShape passed, so each character read is a digit: for
// "2026-12-14T05:37:56Z", Number(text, 5, 2) gives 12.
int Number(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

bool IsIssuedTime(std::string_view text) {
    if (!HasShape(text)) return false;
    const int year = Number(text, 0, 4);
    const int month = Number(text, 5, 2);
    const int day = Number(text, 8, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && Number(text, 11, 2) <= 23 &&
           Number(text, 14, 2) <= 59 && Number(text, 17, 2) <= 59;
}

// Only meaningful for texts IsIssuedTime accepts.
bool IssuedBefore(std::string_view a, std::string_view b) { return a < b; }
