// Status handling and the three ways a response body is framed: a length, chunks, or the end
// of the connection. The reading itself is the connection layer's; this is the protocol.
#include <cstdint>
#include <limits>
#include <optional>

#include "base/strutils.h"
#include "network/memory_stream.h"
#include "network/net_exceptions.h"
#include "network/net_http.h"
#include "network/net_http_charset.h"
#include "network/net_text.h"

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The size before any ";" extension. A size that cannot be read would end the body early and
// pass a damaged body off as whole, so it fails instead.
std::int64_t ChunkSize(std::string_view line) {
    const std::string_view sizeText = line.substr(0, line.find(';'));
    const UString trimmed = Trim(FromWireAscii(sizeText));
    if (trimmed.empty()) throw ENetInvalidChunk();
    std::int64_t size = 0;
    for (const char16_t c : trimmed) {
        const auto digit = c < 128 ? HexDigit(static_cast<char>(c)) : std::nullopt;
        if (!digit || size > (INT64_MAX >> 4)) throw ENetInvalidChunk();
        size = size * 16 + *digit;
    }
    return size;
}

}  // namespace

void TNetCustomHTTP::HandleStatus(TStream& stream) {
    const int code = Response.ResponseCode();
    if (code < 200 || code > 299) FailByStatus();
    if (code != 204) ReadBody(stream);
    inSync_ = true;
}

// The body of a failure is read so that the connection can carry the next request; it goes to
// the exception, never to the caller's stream.
void TNetCustomHTTP::FailByStatus() {
    const int code = Response.ResponseCode();
    TMemoryStream body;
    const bool redirect = code >= 300 && code <= 399;
    if (code == 304) {
        inSync_ = true;  // a 304 never has a body
    } else if (!redirect || !BodyExpected() || Handler().InputArrives(RedirectBodyWait)) {
        ReadBody(body);
        inSync_ = true;
    }
    throw ENetHTTPProtocolException(Response.ResponseText, code,
                                    DecodeBody(body.Memory(), Response.RawHeaders.Values(u"Content-Type")));
}

bool TNetCustomHTTP::BodyExpected() const {
    return ContainsIgnoringCase(Response.TransferEncoding, u"chunked") || Response.ContentLength != 0;
}

// A stream kept on disk is bounded by the disk, and says so itself when it is full; one kept in
// memory needs the client's bound.
std::int64_t TNetCustomHTTP::BodyBound(const TStream& stream) const {
    return stream.BoundedByItself() ? std::numeric_limits<std::int64_t>::max() : MaxBodyWithoutLength;
}

void TNetCustomHTTP::ReadBody(TStream& stream) {
    if (ContainsIgnoringCase(Response.TransferEncoding, u"chunked")) {
        ReadChunkedBody(stream);
    } else if (Response.ContentLength > 0) {
        Handler().ReadStream(stream, Response.ContentLength);
    } else if (Response.ContentLength < 0) {
        Handler().ReadStreamUntilClose(stream, BodyBound(stream));
    }
}

// One span encloses the whole body, so the count takes in the size lines, the line ends after
// the data and the trailers as well as the data.
void TNetCustomHTTP::ReadChunkedBody(TStream& stream) {
    TWorkSpan span(*this, TWorkMode::wmRead, 0);
    const std::int64_t bound = BodyBound(stream);
    std::int64_t total = 0;
    for (std::int64_t size = ChunkSize(Handler().ReadLn()); size != 0; size = ChunkSize(Handler().ReadLn())) {
        if (size > bound - total) throw ENetBodyTooLarge(bound);
        total += size;
        Handler().ReadStream(stream, size);
        if (!Handler().ReadLn().empty()) throw ENetInvalidChunk();  // more data than announced
    }
    for (std::string line = ReadHeadLine(); !line.empty(); line = ReadHeadLine())
        Response.RawHeaders.Add(FromWireAscii(line));
}
