#pragma once
// The HTTP client: one GET at a time into a stream the caller owns, over a connection that is
// kept open between calls while the server allows it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/ustring.h"
#include "network/net_cookie_manager.h"
#include "network/net_http_request.h"
#include "network/net_http_response.h"
#include "network/net_proxy.h"
#include "network/net_tcp_client.h"
#include "network/net_uri.h"
#include "network/stream.h"

class TNetCustomHTTP : public TNetTCPClientCustom {
public:
    TNetHTTPRequest Request;
    TNetHTTPResponse Response{*this};
    TNetProxyConnectionInfo ProxyParams;
    // Milliseconds a redirection's body is waited for before it is left unread.
    int RedirectBodyWait = 5000;
    // The most a body without an announced length (chunked, or until the server closes) may
    // bring: it is held in memory, and a server that never stops would take all of it first.
    std::int64_t MaxBodyWithoutLength = kDefaultMaxBodyWithoutLength;
    static constexpr std::int64_t kDefaultMaxBodyWithoutLength = std::int64_t{1} << 30;

    // The address of the current (or last) request.
    const TNetURI& URL() const { return url_; }
    // Null until the first response has come.
    const TNetCookieManager* CookieManager() const { return cookies_.get(); }

    // The header text one exchange may bring at most, besides the limit on each line.
    static constexpr std::size_t kMaxHeaderBlock = 1024 * 1024;

protected:
    void DoGet(UStringView url, TStream& stream);

private:
    struct Target {
        UString connectHost;
        std::uint16_t connectPort = 0;
        UString requestTarget;
        UString hostValue;
    };
    void Exchange(UStringView url, TStream& stream);
    Target PrepareTarget(UStringView url);
    // Whether a connection kept from an earlier exchange carries this one.
    bool PrepareConnection(const Target& target);
    void SendRequest(const Target& target, bool reusedConnection);
    void SendRequestHead(const Target& target);
    void ReadResponseHead();
    // A line of the head or of the trailers, charged to the exchange's header budget.
    std::string ReadHeadLine();
    void TakeCookies();
    void HandleStatus(TStream& stream);
    [[noreturn]] void FailByStatus();
    void ReadBody(TStream& stream);
    void ReadChunkedBody(TStream& stream);
    bool BodyExpected() const;
    std::int64_t BodyBound(const TStream& stream) const;
    TNetIOHandlerStack& Handler() { return *IOHandler(); }

    TNetURI url_;
    std::unique_ptr<TNetCookieManager> cookies_;
    // Whether the connection stands between two messages, so that a kept-alive connection can
    // carry the next request; false while a response is still being read.
    bool inSync_ = true;
    std::size_t headerBudget_ = kMaxHeaderBlock;
};

class TNetHTTP : public TNetCustomHTTP {
public:
    // Writes the body into the stream from its position on and leaves the position after it.
    // Every failure raises; the stream then holds at most part of a successful body.
    void Get(UStringView url, TStream& stream);
};
