#pragma once
// The last response's status line and headers, readable during the progress events and after
// a GET.
#include <cstdint>

#include "base/ustring.h"
#include "network/net_http_headers.h"
#include "network/stream.h"

class TNetTCPConnection;

class TNetHTTPResponse {
public:
    explicit TNetHTTPResponse(const TNetTCPConnection& connection) : connection_(connection) {}

    UString ResponseText;  // the status line without its line end
    TNetHeaderList RawHeaders;
    std::int64_t ContentLength = -1;  // -1 when absent or not a number
    UString TransferEncoding;
    UString Connection;
    UString ProxyConnection;
    UString Location;
    TStream* ContentStream = nullptr;  // the caller's stream, during a GET

    // The number after the protocol in the status line; -1 when there is none.
    int ResponseCode() const;
    bool HasContentLength() const { return ContentLength >= 0; }
    // The connection is still open and neither Connection nor Proxy-Connection says "close".
    bool KeepAlive() const;

    void Clear();
    // Takes the named fields from RawHeaders. Content-Length headers that differ raise
    // ENetConflictingContentLength.
    void ProcessHeaders();

private:
    const TNetTCPConnection& connection_;
};
