/*
 * Interprets a response's status line and headers. ProcessHeaders copies the named fields out of
 * RawHeaders once the raw lines are filled. ResponseCode parses the status line on demand, and
 * KeepAlive combines the connection's open state with the Connection headers.
 */
#include "network/net_http_response.h"

#include <limits>
#include <optional>

#include "base/strutils.h"
#include "network/net_exceptions.h"
#include "network/net_tcp_client.h"
#include "network/net_text.h"

namespace {

// Decimal digits only, within the range of T.
template <typename T>
std::optional<T> Digits(UStringView text) {
    if (text.empty()) return std::nullopt;
    T value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        // Checks before multiplying, so value * 10 + digit never passes T's maximum; a number too
        // long gives nullopt instead of wrapping.
        if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::nullopt;
        value = static_cast<T>(value * 10 + digit);
    }
    return value;
}

}  // namespace

int TNetHTTPResponse::ResponseCode() const {
    const size_t blank = ResponseText.find(u' ');
    if (blank == UString::npos) return -1;
    UString code = Trim(UStringView(ResponseText).substr(blank + 1));
    code = code.substr(0, code.find(u' '));
    // For "HTTP/1.0 302.5 Moved", this keeps "302".
    code = code.substr(0, code.find(u'.'));
    return Digits<int>(code).value_or(-1);
}

bool TNetHTTPResponse::KeepAlive() const {
    if (!connection_.Connected()) return false;
    return !SameTextIgnoringCase(Trim(Connection), u"close") && !SameTextIgnoringCase(Trim(ProxyConnection), u"close");
}

void TNetHTTPResponse::Clear() {
    ResponseText.clear();
    RawHeaders.Clear();
    ContentLength = -1;
    TransferEncoding.clear();
    Connection.clear();
    ProxyConnection.clear();
    Location.clear();
}

void TNetHTTPResponse::ProcessHeaders() {
    const std::vector<UString> lengths = RawHeaders.AllValues(u"Content-Length");
    // Repeated Content-Length headers are accepted only when their trimmed texts are equal, so
    // "10" and "010" conflict.
    for (const UString& length : lengths)
        if (length != lengths.front()) throw ENetConflictingContentLength();
    ContentLength = Digits<std::int64_t>(RawHeaders.Values(u"Content-Length")).value_or(-1);
    TransferEncoding = RawHeaders.Values(u"Transfer-Encoding");
    Connection = RawHeaders.Values(u"Connection");
    ProxyConnection = RawHeaders.Values(u"Proxy-Connection");
    Location = RawHeaders.Values(u"Location");
}
