#include "network/net_http.h"

#include <chrono>

#include "base/format.h"
#include "base/strutils.h"
#include "network/net_exceptions.h"
#include "network/net_text.h"
#include "platform/socket_errors.h"

namespace {

constexpr std::uint16_t kHttpPort = 80;

std::uint16_t PortOf(const TNetURI& uri) {
    // Ports are 16 bits wide; larger numbers wrap as they do in the field that holds them.
    return uri.Port.empty() ? kHttpPort : static_cast<std::uint16_t>(StrToInt(uri.Port));
}

bool IsDefaultPort(const TNetURI& uri) { return uri.Port.empty() || uri.Port == u"80"; }

// An orderly close, or a reset: the peer's answer to a request that reached a socket it had
// closed already.
bool ClosedByThePeer(const ENetException& e) {
    if (dynamic_cast<const ENetConnClosedGracefully*>(&e)) return true;
    const auto* socketError = dynamic_cast<const ENetSocketError*>(&e);
    return socketError && (socketError->LastError == platform::WSAECONNRESET ||
                           socketError->LastError == platform::WSAECONNABORTED);
}

TNetCookieManager::Time Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void AddHeader(std::string& head, std::string_view name, UStringView value) {
    head += name;
    head += ": ";
    head += ToWireAscii(value);
    head += "\r\n";
}

// Sets the response's stream for the duration of one GET.
class ContentStreamScope {
public:
    ContentStreamScope(TNetHTTPResponse& response, TStream& stream) : response_(response) {
        response_.ContentStream = &stream;
    }
    ~ContentStreamScope() { response_.ContentStream = nullptr; }
    ContentStreamScope(const ContentStreamScope&) = delete;
    ContentStreamScope& operator=(const ContentStreamScope&) = delete;

private:
    TNetHTTPResponse& response_;
};

}  // namespace

void TNetHTTP::Get(UStringView url, TStream& stream) { DoGet(url, stream); }

// A connection left in the middle of a response cannot carry the next request, whatever the
// response said about keeping it.
void TNetCustomHTTP::DoGet(UStringView url, TStream& stream) {
    ContentStreamScope scope(Response, stream);
    try {
        Exchange(url, stream);
    } catch (...) {
        if (!Response.KeepAlive() || !inSync_) Disconnect();
        throw;
    }
    if (!Response.KeepAlive()) Disconnect();
}

void TNetCustomHTTP::Exchange(UStringView url, TStream& stream) {
    const Target target = PrepareTarget(url);
    const bool reused = PrepareConnection(target);
    inSync_ = false;
    SendRequest(target, reused);
    HandleStatus(stream);
}

TNetCustomHTTP::Target TNetCustomHTTP::PrepareTarget(UStringView url) {
    url_ = TNetURI::Parse(url);
    const UString scheme = LowerAscii(url_.Protocol);
    if (scheme == u"https") throw ENetIOHandlerPropInvalid();
    if (!scheme.empty() && scheme != u"http")
        throw ENetInvalidURL(Format(u"Unknown protocol \"%s\".", {url_.Protocol}));
    if (url_.Host.empty()) throw ENetHostRequired();

    Target target;
    target.requestTarget = url_.Path + url_.Document + (url_.Query.empty() ? u"" : u"?" + url_.Query);
    target.hostValue = url_.HostForWire() + (IsDefaultPort(url_) ? u"" : u":" + url_.Port);
    if (ProxyParams.ProxyServer.empty()) {
        target.connectHost = url_.Host;
        target.connectPort = PortOf(url_);
    } else {
        target.connectHost = ProxyParams.ProxyServer;
        target.connectPort = static_cast<std::uint16_t>(ProxyParams.ProxyPort);
        target.requestTarget = url_.Protocol + u"://" + target.hostValue + target.requestTarget;
    }
    return target;
}

bool TNetCustomHTTP::PrepareConnection(const Target& target) {
    if (Connected() && (!SameTextIgnoringCase(Host, target.connectHost) || Port != target.connectPort))
        Disconnect();
    if (!Response.KeepAlive()) Disconnect();
    Host = target.connectHost;
    Port = target.connectPort;
    if (IOHandler()) IOHandler()->DiscardStaleInput();
    const bool reused = Connected();
    if (!reused) Connect();
    Handler().SetReadTimeout(ReadTimeout);
    return reused;
}

// A server may close a kept connection at any moment, and a close that crosses the request on the
// wire looks like a server that took the request and hung up (a proxy that closes after every
// answer without saying so does it all the time). Such a server has sent nothing back, and a GET
// may be repeated, so the request goes once more on a new connection; on a new connection the
// same close is the failure it always was. Nothing else is ever sent twice.
void TNetCustomHTTP::SendRequest(const Target& target, bool reusedConnection) {
    const std::uint64_t before = Handler().BytesReceived();
    try {
        SendRequestHead(target);
        ReadResponseHead();
    } catch (const ENetException& e) {
        if (!reusedConnection || Handler().BytesReceived() != before || !ClosedByThePeer(e)) throw;
        Connect();
        SendRequestHead(target);
        ReadResponseHead();
    }
}

void TNetCustomHTTP::SendRequestHead(const Target& target) {
    UString acceptEncoding = Request.AcceptEncoding;
    if (!ContainsIgnoringCase(acceptEncoding, u"identity"))
        acceptEncoding += acceptEncoding.empty() ? u"identity" : u", identity";
    const UString cookies = cookies_ ? cookies_->CookieHeader(url_, Now()) : UString();

    std::string head = "GET " + ToWireAscii(target.requestTarget) + " HTTP/1.1\r\n";
    AddHeader(head, "Host", target.hostValue);
    if (!Request.Accept.empty()) AddHeader(head, "Accept", Request.Accept);
    AddHeader(head, "Accept-Encoding", acceptEncoding);
    if (!Request.UserAgent.empty()) AddHeader(head, "User-Agent", Request.UserAgent);
    if (!cookies.empty()) AddHeader(head, "Cookie", cookies);
    head += "\r\n";
    Handler().Write(head);
    Handler().FlushWriteBuffer();
}

std::string TNetCustomHTTP::ReadHeadLine() {
    std::string line = Handler().ReadLn();
    const std::size_t cost = line.size() + 2;
    if (cost > headerBudget_) throw ENetHeaderBlockTooLarge();
    headerBudget_ -= cost;
    return line;
}

void TNetCustomHTTP::ReadResponseHead() {
    headerBudget_ = kMaxHeaderBlock;
    do {
        Response.Clear();
        Response.ResponseText = FromWireAscii(ReadHeadLine());
        try {
            for (std::string line = ReadHeadLine(); !line.empty(); line = ReadHeadLine())
                Response.RawHeaders.Add(FromWireAscii(line));
        } catch (const ENetConnClosedGracefully&) {
            // The server has closed in the headers; what came is all there is.
        }
        Response.ProcessHeaders();
        TakeCookies();
    } while (Response.ResponseCode() == 100);
}

void TNetCustomHTTP::TakeCookies() {
    if (!cookies_) cookies_ = std::make_unique<TNetCookieManager>();
    for (const UString& value : Response.RawHeaders.AllValues(u"Set-Cookie"))
        cookies_->AddServerCookie(value, url_, Now());
}
