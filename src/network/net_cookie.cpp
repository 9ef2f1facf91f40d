#include "network/net_cookie.h"

#include <limits>

#include "network/net_cookie_date.h"
#include "network/net_text.h"

namespace {

using namespace std::chrono;

// Far enough for any real cookie, near enough that adding it to now cannot overflow.
constexpr std::int64_t kLongestLife = std::int64_t{400} * 366 * 24 * 3600;
// Name and value together, as RFC 6265bis bounds them; larger ones are dropped, not cut.
constexpr size_t kMaxNameValue = 4096;

UStringView TrimBlanks(UStringView s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

std::optional<sys_seconds> MaxAge(UStringView value, sys_seconds now) {
    if (value.empty()) return std::nullopt;
    const bool negative = value.front() == u'-';
    if (negative) value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    std::int64_t delta = 0;
    for (const char16_t c : value) {
        if (c < u'0' || c > u'9') return std::nullopt;
        if (delta < kLongestLife) delta = delta * 10 + (c - u'0');
    }
    if (negative || delta == 0) return sys_seconds::min();
    return now + seconds(std::min(delta, kLongestLife));
}

void ApplyAttribute(UStringView name, UStringView value, sys_seconds now, TSetCookie& cookie,
                    std::optional<sys_seconds>& maxAge) {
    const UString key = LowerAscii(name);
    if (key == u"expires") {
        if (const auto date = ParseCookieDate(value)) cookie.Expires = *date;
    } else if (key == u"max-age") {
        if (const auto expiry = MaxAge(value, now)) maxAge = expiry;
    } else if (key == u"domain") {
        if (value.empty()) return;
        if (value.front() == u'.') value.remove_prefix(1);
        cookie.Domain = LowerAscii(value);
    } else if (key == u"path") {
        cookie.Path = UString(value);
    } else if (key == u"secure") {
        cookie.Secure = true;
    }
}

}  // namespace

std::optional<TSetCookie> ParseSetCookie(UStringView text, sys_seconds now) {
    const size_t semicolon = text.find(u';');
    const UStringView pair = text.substr(0, semicolon);
    const size_t equals = pair.find(u'=');
    if (equals == UStringView::npos) return std::nullopt;
    TSetCookie cookie;
    cookie.Name = UString(TrimBlanks(pair.substr(0, equals)));
    cookie.Value = UString(TrimBlanks(pair.substr(equals + 1)));
    if (cookie.Name.empty() || cookie.Name.size() + cookie.Value.size() > kMaxNameValue) return std::nullopt;

    std::optional<sys_seconds> maxAge;
    UStringView rest = semicolon == UStringView::npos ? UStringView() : text.substr(semicolon + 1);
    while (!rest.empty()) {
        const size_t end = rest.find(u';');
        const UStringView attribute = rest.substr(0, end);
        rest = end == UStringView::npos ? UStringView() : rest.substr(end + 1);
        const size_t eq = attribute.find(u'=');
        const UStringView name = TrimBlanks(attribute.substr(0, eq));
        const UStringView value = eq == UStringView::npos ? UStringView() : TrimBlanks(attribute.substr(eq + 1));
        ApplyAttribute(name, value, now, cookie, maxAge);
    }
    if (maxAge) cookie.Expires = maxAge;  // Max-Age wins over Expires
    return cookie;
}
