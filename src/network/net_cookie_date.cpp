#include "network/net_cookie_date.h"

#include <array>
#include <vector>

#include "network/net_text.h"

namespace {

using namespace std::chrono;

bool IsDelimiter(char16_t c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::vector<UStringView> Tokens(UStringView text) {
    std::vector<UStringView> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsDelimiter(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsDelimiter(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// minDigits to maxDigits digits, then nothing or a non-digit and anything.
std::optional<int> LeadingNumber(UStringView token, size_t minDigits, size_t maxDigits, size_t& used) {
    size_t n = 0;
    int value = 0;
    while (n < token.size() && IsDigit(token[n])) {
        if (++n > maxDigits) return std::nullopt;
        value = value * 10 + (token[n - 1] - u'0');
    }
    if (n < minDigits) return std::nullopt;
    used = n;
    return value;
}

std::optional<std::array<int, 3>> Time(UStringView token) {
    std::array<int, 3> hms{};
    for (int part = 0; part < 3; ++part) {
        size_t used = 0;
        const auto value = LeadingNumber(token, 1, 2, used);
        if (!value) return std::nullopt;
        hms[part] = *value;
        token.remove_prefix(used);
        if (part < 2) {
            if (!token.starts_with(u':')) return std::nullopt;
            token.remove_prefix(1);
        }
    }
    return hms;
}

std::optional<int> Month(UStringView token) {
    static constexpr UStringView kMonths[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                              u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    if (token.size() < 3) return std::nullopt;
    const UString prefix = LowerAscii(token.substr(0, 3));
    for (int m = 0; m < 12; ++m)
        if (prefix == kMonths[m]) return m + 1;
    return std::nullopt;
}

struct Found {
    std::optional<std::array<int, 3>> time;
    std::optional<int> day, month, year;
};

void Classify(UStringView token, Found& found) {
    size_t used = 0;
    if (!found.time && (found.time = Time(token))) return;
    if (!found.day && (found.day = LeadingNumber(token, 1, 2, used))) return;
    if (!found.month && (found.month = Month(token))) return;
    if (!found.year) found.year = LeadingNumber(token, 2, 4, used);
}

}  // namespace

std::optional<sys_seconds> ParseCookieDate(UStringView text) {
    Found found;
    for (const UStringView token : Tokens(text)) Classify(token, found);
    if (!found.time || !found.day || !found.month || !found.year) return std::nullopt;
    int year = *found.year;
    if (year >= 70 && year <= 99) year += 1900;
    if (year >= 0 && year <= 69) year += 2000;
    const auto [hour, minute, second] = *found.time;
    if (*found.day < 1 || *found.day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(*found.month)),
                              std::chrono::day(static_cast<unsigned>(*found.day))};
    if (!date.ok()) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}
