// The time of signing as a signature file gives it: only real dates and times, in the one form
// whose texts compare as the times do.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/utc_time.h"
#include "signing/issued_time.h"

namespace {

TEST(IssuedTime, OnlyRealDatesAndTimes) {
    struct Case { std::string text; bool real; };
    const Case cases[] = {
        {"2026-12-14T05:37:56Z", true},
        {"1970-01-01T00:00:00Z", true},
        {"9999-12-31T23:59:59Z", true},
        {"2028-02-29T12:00:00Z", true},   // a leap year
        {"2000-02-29T12:00:00Z", true},   // divisible by 400: a leap year
        {"2027-02-29T12:00:00Z", false},
        {"1900-02-29T12:00:00Z", false},  // divisible by 100 only: none
        {"2100-02-29T12:00:00Z", false},
        {"2027-02-28T12:00:00Z", true},
        {"2026-04-31T00:00:00Z", false},
        {"2026-04-30T00:00:00Z", true},
        {"2026-01-31T00:00:00Z", true},
        {"2026-01-32T00:00:00Z", false},
        {"2026-00-10T00:00:00Z", false},
        {"2026-13-10T00:00:00Z", false},
        {"2026-12-00T00:00:00Z", false},
        {"2026-12-14T24:00:00Z", false},
        {"2026-12-14T23:60:00Z", false},
        {"2026-12-14T23:59:60Z", false},   // no leap seconds
        {"2026-12-14T05:37:56", false},
        {"2026-12-14T05:37:56z", false},
        {"2026-12-14t05:37:56Z", false},
        {"2026-12-14 05:37:56Z", false},
        {"2026/12/14T05:37:56Z", false},
        {"2026-12-14T05:37:56.0Z", false},
        {"2026-12-14T05:37:56+00:00", false},
        {"2026-12-14T5:37:56Z", false},
        {"26-12-14T05:37:56Z", false},
        {"+2026-12-14T05:37:56Z", false},
        {"2026-12-14T05:37:5xZ", false},
        {"2026-12-14T05:37:56Z ", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsIssuedTime(c.text), c.real) << c.text;
}

TEST(IssuedTime, TextsCompareAsTheirTimes) {
    struct Case { std::string earlier; std::string later; };
    const Case cases[] = {
        {"2026-12-14T05:37:56Z", "2026-12-14T05:37:57Z"},
        {"2026-12-14T05:37:59Z", "2026-12-14T05:38:00Z"},
        {"2026-09-30T23:59:59Z", "2026-10-01T00:00:00Z"},
        {"2026-12-31T23:59:59Z", "2027-01-01T00:00:00Z"},
        {"1999-12-31T23:59:59Z", "2000-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IssuedBefore(c.earlier, c.later)) << c.earlier;
        EXPECT_FALSE(IssuedBefore(c.later, c.earlier)) << c.earlier;
    }
    EXPECT_FALSE(IssuedBefore("2026-12-14T05:37:56Z", "2026-12-14T05:37:56Z"));
}

// What vorlnet sign writes for the time it signs at.
TEST(IssuedTime, TheTimeOfAMoment) {
    struct Case { std::int64_t moment; std::string text; };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {951782400, "2000-02-29T00:00:00Z"},
        {1797226676, "2026-12-14T05:37:56Z"},
        {4107542399, "2100-02-28T23:59:59Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Iso8601Utc(c.moment), c.text) << c.moment;
        EXPECT_TRUE(IsIssuedTime(Iso8601Utc(c.moment))) << c.moment;
    }
    EXPECT_TRUE(IsIssuedTime(Iso8601Utc(UnixTimeNow())));
}

}  // namespace
