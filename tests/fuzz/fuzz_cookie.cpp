// Set-Cookie values as a server sends them, through the store the client keeps, and the date
// reader of their Expires attribute on its own. The first byte picks which.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/ustring.h"
#include "network/net_cookie_date.h"
#include "network/net_cookie_manager.h"
#include "network/net_uri.h"

namespace {

constexpr std::chrono::sys_seconds kNow{std::chrono::seconds(1'700'000'000)};

void Date(UStringView text) {
    const auto date = ParseCookieDate(text);
    // The reader gives a day of years 1601 and later only.
    if (date && *date < std::chrono::sys_days(std::chrono::year(1601) / 1 / 1)) std::abort();
}

// Each line is one Set-Cookie header of a response from the first address; the second address
// lies below it, so that domain and path matching both have work.
void Store(UStringView text) {
    static const TNetURI from = TNetURI::Parse(u"http://www.vorl.example/dmdocuments/tkrplxupdate/v.txt");
    static const TNetURI to = TNetURI::Parse(u"http://www.vorl.example/dmdocuments/x");
    TNetCookieManager store;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(u'\n', start);
        if (end == UStringView::npos) end = text.size();
        store.AddServerCookie(text.substr(start, end - start), from, kNow);
        start = end + 1;
    }
    static_cast<void>(store.CookieHeader(from, kNow));
    static_cast<void>(store.CookieHeader(to, kNow + std::chrono::hours(24 * 400)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const UString text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (data[0] & 1) {
        Date(text);
    } else {
        Store(text);
    }
    return 0;
}
