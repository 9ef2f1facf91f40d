// The client's side of the conversation: what it sends, where it connects, when it keeps a
// connection and when it opens a new one, and how each way of failing to reach a server reads.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "network/net_exceptions.h"
#include "network/net_http.h"
#include "network/http_test_support.h"
#include "peers/loopback_port.h"
#include "peers/scripted_server.h"
#include "platform/sockets.h"
#include "support/under_wine.h"

namespace {

// A response with the one-byte body "a"; most tests here check a successful fetch by comparing the
// returned body with "a".
const std::string kOk = OkResponse("a");

// Gives the server's port as decimal text so it can be spliced into expected Host lines; for
// example, port 49152 gives "49152".
std::string Port(const ScriptedServer& server) { return std::to_string(server.Port()); }

// The expected head fixes both the order and the exact spelling of every header line. The fragment
// after '#' never reaches the server, the query "?x=1" stays, and the non-ASCII letter of the path
// arrives as a single '?'.
TEST(HttpRequest, HeadIsExactlyTheseLines) {
    ScriptedServer server(ScriptedServer::Always(kOk));
    TNetHTTP http;
    // An empty error string means the fetch succeeded; ASSERT stops the test before Requests() is
    // read if it did not.
    ASSERT_EQ(Fetch(http, server.Url("/dmdocuments/tkrplxupdate/v\u00E9.txt?x=1#fragment")).error, "");

    // Exactly one request shows that the client sent nothing besides the GET, such as a second
    // attempt.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "GET /dmdocuments/tkrplxupdate/v?.txt?x=1 HTTP/1.1\r\n"
              "Host: 127.0.0.1:" + Port(server) + "\r\n"
              "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
              "Accept-Encoding: identity\r\n"
              "User-Agent: Mozilla/3.0 (compatible; vorl Updater)\r\n"
              "\r\n");
}

// A caller-chosen encoding gets ", identity" appended. Emptied Accept and User-Agent fields drop
// their lines entirely rather than being sent with empty values.
TEST(HttpRequest, AcceptEncodingAlwaysOffersIdentity) {
    ScriptedServer server(ScriptedServer::Always(kOk));
    TNetHTTP http;
    http.Request.AcceptEncoding = u"gzip";
    http.Request.Accept.clear();
    http.Request.UserAgent.clear();
    ASSERT_EQ(Fetch(http, server.Url("/")).error, "");

    // at(0) makes a missing request fail with an exception instead of indexing out of range.
    EXPECT_EQ(server.Requests().at(0),
              "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + Port(server) + "\r\nAccept-Encoding: gzip, identity\r\n\r\n");
}

// With a proxy set, the request line carries the absolute URL without its fragment. Host names the
// origin, with a port only when the URL gave one: 8080 in the first request, none in the second.
TEST(HttpRequest, ThroughAProxyTheTargetIsTheAbsoluteAddress) {
    ScriptedServer proxy(ScriptedServer::Always(kOk));
    TNetHTTP http;
    http.ProxyParams.ProxyServer = u"127.0.0.1";
    http.ProxyParams.ProxyPort = proxy.Port();

    // Names under .invalid never resolve, so this fetch can succeed only by going through the
    // proxy.
    ASSERT_EQ(Fetch(http, u"http://updates.invalid:8080/dm/v.txt#top").error, "");
    ASSERT_EQ(Fetch(http, u"http://updates.invalid/dm/plx.exe").error, "");

    ASSERT_EQ(proxy.Requests().size(), 2u);
    EXPECT_TRUE(proxy.Requests()[0].starts_with("GET http://updates.invalid:8080/dm/v.txt HTTP/1.1\r\n"
                                                "Host: updates.invalid:8080\r\n"))
        << proxy.Requests()[0];
    EXPECT_TRUE(proxy.Requests()[1].starts_with("GET http://updates.invalid/dm/plx.exe HTTP/1.1\r\n"
                                                "Host: updates.invalid\r\n"))
        << proxy.Requests()[1];
    // The kept connection belongs to the proxy rather than to each origin, so two different origin
    // hosts share it.
    EXPECT_EQ(proxy.Connections(), 1) << "one proxy connection serves both origins";
}

// Host repeats the host exactly as the URL wrote it: an IPv6 literal inside brackets, and a name
// in its original letter case.
TEST(HttpRequest, HostsAreWrittenAsTheAddressNamesThem) {
    // The third argument makes this server listen on IPv6, so its Url names the host as [::1].
    ScriptedServer v6(ScriptedServer::Always(kOk), ScriptedServer::RequestProtocol, platform::AddressFamily::IPv6);
    ScriptedServer v4(ScriptedServer::Always(kOk));
    TNetHTTP http;
    ASSERT_EQ(Fetch(http, v6.Url("/six")).error, "");
    ASSERT_EQ(Fetch(http, u"http://LocalHost:" + FromUtf8(Port(v4)) + u"/four").error, "");

    EXPECT_TRUE(v6.Requests().at(0).starts_with("GET /six HTTP/1.1\r\nHost: [::1]:" + Port(v6) + "\r\n"));
    EXPECT_TRUE(v4.Requests().at(0).starts_with("GET /four HTTP/1.1\r\nHost: LocalHost:" + Port(v4) + "\r\n"));
}

// Two GETs to the same server are carried over one connection, which stays open afterwards.
TEST(HttpConnection, KeptOpenBetweenGetsToTheSameServer) {
    ScriptedServer server(ScriptedServer::Always(kOk));
    TNetHTTP http;
    EXPECT_EQ(Fetch(http, server.Url("/one")).body, "a");
    EXPECT_EQ(Fetch(http, server.Url("/two")).body, "a");
    // Connections() counts what the server accepted, so 1 proves the second GET reused the first
    // connection.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(http.Connected());
}

// Both header names count. The value is matched without regard to case or trailing space, so
// "CLOSE " still closes.
TEST(HttpConnection, CloseHeadersForceANewConnection) {
    for (const char* header : {"Connection: close\r\n", "Proxy-Connection: CLOSE \r\n"}) {
        ScriptedServer server(ScriptedServer::Always(OkResponse("a", header)));
        TNetHTTP http;
        EXPECT_EQ(Fetch(http, server.Url("/one")).body, "a");
        // The client drops the connection as soon as the response asks for it, before any next
        // request is made.
        EXPECT_FALSE(http.Connected()) << header;
        EXPECT_EQ(Fetch(http, server.Url("/two")).body, "a");
        EXPECT_EQ(server.Connections(), 2) << header;
    }
}

// OnceThenClose answers one request and then closes, so the kept connection is dead by the time of
// the second fetch.
TEST(HttpConnection, ServerThatClosedAnIdleConnectionGetsANewOne) {
    ScriptedServer server(ScriptedServer::OnceThenClose(kOk));
    TNetHTTP http;
    EXPECT_EQ(Fetch(http, server.Url("/one")).body, "a");
    // Lets the server's close arrive, as it would in the minutes between two updates.
    ASSERT_TRUE(http.Connected());
    // Waits up to 5000 for something to read on the socket; here that is the server's close, which
    // then makes the next fetch open a new connection.
    ASSERT_TRUE(http.IOHandler()->InputArrives(5000));
    EXPECT_EQ(Fetch(http, server.Url("/two")).body, "a");
    EXPECT_EQ(server.Connections(), 2);
}

// A kept connection that the server closes as the next request reaches it (a proxy that closes
// after every answer without saying so) carries nothing back: the request goes once more on a new
// connection, and only once. A close after any byte of an answer is the failure it always was.
TEST(HttpConnection, AKeptConnectionClosedUnderTheRequestCarriesItOnceMoreOnANewOne) {
    using Step = void (*)(ScriptedConnection&);
    // Reads the second request and closes without sending a byte, so the client may safely send
    // the request again.
    const Step closedAfterReading = [](ScriptedConnection& c) {
        c.ReadRequest();
        c.Close();
    };
    // Closes with the second request still unread, the case the table calls a reset.
    const Step resetUnread = [](ScriptedConnection& c) { c.CloseUnread(); };
    // Sends part of a status line before closing; because answer bytes came, the request must not
    // be sent again.
    const Step closedInTheStatusLine = [](ScriptedConnection& c) {
        c.ReadRequest();
        c.Send("HTTP/1.1 2");
        c.Close();
    };
    const Step answers = [](ScriptedConnection& c) { ScriptedServer::Always(kOk)(c); };
    // One scenario. keptEnds runs on the first connection after it answers /one; newConnection is
    // the script for every later connection.
    struct Case {
        const char* what;
        Step keptEnds;      // what the kept connection does with the second request
        Step newConnection;
        std::string body, error;
        int connections;
        std::vector<std::string> targets;  // of the requests the server read, in order
    };
    // In the reset case /two is read only once, by the new connection. In the status-line case
    // nothing is resent, so there is one connection and the error stands.
    const Case cases[] = {
        {"closed, and the new connection answers", closedAfterReading, answers, "a", "", 2, {"/one", "/two", "/two"}},
        {"closed, and the new connection is closed too", closedAfterReading, closedAfterReading, "",
         "ENetConnClosedGracefully: Connection Closed Gracefully.", 2, {"/one", "/two", "/two"}},
        {"reset with the request unread", resetUnread, answers, "a", "", 2, {"/one", "/two"}},
        {"closed after a part of the status line", closedInTheStatusLine, answers, "",
         "ENetConnClosedGracefully: Connection Closed Gracefully.", 1, {"/one", "/two"}},
    };
    for (const Case& c : cases) {
        // Atomic because the script runs on the server's side, which the counter shares with this
        // loop; it restarts at zero for each case.
        std::atomic<int> connection{0};
        ScriptedServer server([&](ScriptedConnection& sc) {
            // Every connection after the first runs the case's newConnection script. The first
            // connection answers /one and then does keptEnds with the next request.
            if (++connection > 1) return c.newConnection(sc);
            sc.ReadRequest();
            sc.Send(kOk);
            c.keptEnds(sc);
        });
        TNetHTTP http;
        ASSERT_EQ(Fetch(http, server.Url("/one")).body, "a") << c.what;
        const Outcome second = Fetch(http, server.Url("/two"));
        EXPECT_EQ(second.body, c.body) << c.what;
        EXPECT_EQ(second.error, c.error) << c.what;
        EXPECT_EQ(server.Connections(), c.connections) << c.what;
        std::vector<std::string> targets;
        // Each request starts with "GET ", so the target runs from offset 4 to the next space; for
        // example, "GET /two HTTP/1.1" yields "/two".
        for (const std::string& request : server.Requests()) targets.push_back(request.substr(4, request.find(' ', 4) - 4));
        EXPECT_EQ(targets, c.targets) << c.what;
    }
}

// Only one connection is kept at a time. Returning to the first server after the second opens a
// new connection to it, so first counts 2.
TEST(HttpConnection, AnotherServerMeansAnotherConnection) {
    ScriptedServer first(ScriptedServer::Always(kOk));
    ScriptedServer second(ScriptedServer::Always(kOk));
    TNetHTTP http;
    EXPECT_EQ(Fetch(http, first.Url("/")).body, "a");
    EXPECT_EQ(Fetch(http, second.Url("/")).body, "a");
    EXPECT_EQ(Fetch(http, first.Url("/")).body, "a");
    EXPECT_EQ(first.Connections(), 2);
    EXPECT_EQ(second.Connections(), 1);
}

// A 404 is reported as an error, but its body is read to the end. This leaves the connection in
// step for the next request and keeps its Set-Cookie.
TEST(HttpConnection, StatusFailureLeavesTheClientUsableOnTheSameConnection) {
    // One connection serves everything: the 404, then the OK, then a third read that holds the
    // connection open until the client leaves.
    ScriptedServer server([](ScriptedConnection& c) {
        c.ReadRequest();
        c.Send("HTTP/1.1 404 Not Found\r\nSet-Cookie: seen=1\r\nContent-Length: 4\r\n\r\ngone");
        c.ReadRequest();
        c.Send(kOk);
        c.ReadRequest();
    });
    TNetHTTP http;
    EXPECT_EQ(Fetch(http, server.Url("/missing")).error, "ENetHTTPProtocolException: HTTP/1.1 404 Not Found");
    EXPECT_EQ(Fetch(http, server.Url("/present")).body, "a");
    EXPECT_EQ(server.Connections(), 1);
    // The second request carries the cookie that the 404 response set.
    EXPECT_NE(server.Requests().at(1).find("\r\nCookie: seen=1\r\n"), std::string::npos)
        << "a failure's cookies are kept too";
}

// A failure in the middle of a response leaves bytes of it on the way; the next request must not
// read them as its answer, whatever the response said about keeping the connection.
TEST(HttpConnection, NotReusedAfterAFailureInsideABody) {
    std::atomic<int> connection{0};
    ScriptedServer server([&connection](ScriptedConnection& c) {
        if (++connection > 1) return ScriptedServer::Always(kOk)(c);
        c.ReadRequest();
        // Announces 10 bytes but sends only 5, then pauses 900 ms, longer than the client's 300 ms
        // read timeout.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345");
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        c.Send("67890");
        // Had the client reused this connection, this read would return its request and answer it;
        // the test expects a second connection instead.
        if (!c.ReadRequest().empty()) c.Send(kOk);
    });
    TNetHTTP http;
    http.ReadTimeout = 300;
    TMemoryStream stream;
    // Get throws the exception itself, while Fetch turns it into an error string.
    EXPECT_THROW(http.Get(server.Url("/slow"), stream), ENetReadTimeout);
    EXPECT_EQ(Text(stream), "12345") << "only bytes that came";
    // The long timeout lets the fetch wait while the server finishes the first connection before
    // it accepts the second.
    http.ReadTimeout = 5000;  // the server finishes the first connection before it takes the next
    EXPECT_EQ(Fetch(http, server.Url("/next")).body, "a");
    EXPECT_EQ(server.Connections(), 2);
}

// An exception from OnWork aborts the transfer, OnWorkEnd still runs, and the half-read connection
// is not kept.
TEST(HttpConnection, HandlerThatRaisesEndsTheTransferAndTheConnection) {
    ScriptedServer server(ScriptedServer::Always(OkResponse("payload")));
    TNetHTTP http;
    bool ended = false;
    http.OnWork = [](TNetComponent&, TWorkMode, std::int64_t) { throw Exception(u"cancelled"); };
    http.OnWorkEnd = [&](TNetComponent&, TWorkMode) { ended = true; };
    // The error string is the exception's class name, a colon, and its message.
    EXPECT_EQ(Fetch(http, server.Url("/")).error, "Exception: cancelled");
    EXPECT_TRUE(ended);
    http.OnWork = nullptr;
    EXPECT_EQ(Fetch(http, server.Url("/")).body, "payload");
    // Two connections show that the aborted one was not reused.
    EXPECT_EQ(server.Connections(), 2);
}

// Every case fails before any connection is made. The count of zero at the end covers the cases
// that target this server directly.
TEST(HttpFailure, RefusedBeforeAnythingIsSent) {
    struct Case {
        std::u16string url;
        std::u16string proxyServer;
        int proxyPort;
        std::string error;
    };
    ScriptedServer server(ScriptedServer::Always(kOk));
    const std::u16string origin = server.Url("/v.txt");
    // Port 0 and port 65536 fall outside 1..65535, for the origin and for the proxy alike. https
    // has no IOHandler to carry it. A URL holding CR LF is refused rather than written into the
    // head.
    const Case cases[] = {
        {origin, u"127.0.0.1", 0, "ENetPortRequired: "},
        {origin, u"127.0.0.1", 65536, "ENetPortRequired: "},
        {u"http://127.0.0.1:0/v.txt", u"", 0, "ENetPortRequired: "},
        {u"http:///v.txt", u"", 0, "ENetHostRequired: "},
        {u"/v.txt", u"", 0, "ENetHostRequired: "},
        {u"https://127.0.0.1/v.txt", u"", 0, "ENetIOHandlerPropInvalid: IOHandler value is not valid"},
        {u"ftp://127.0.0.1/v.txt", u"", 0, "ENetInvalidURL: Unknown protocol \"ftp\"."},
        {u"http://127.0.0.1:x/v.txt", u"", 0, "EConvertError: 'x' is not a valid integer value"},
        {origin + u"\r\nX-Injected: 1", u"", 0, "ENetInvalidURL: Invalid URL: it contains a control character."},
    };
    for (const Case& c : cases) {
        TNetHTTP http;
        http.ProxyParams.ProxyServer = c.proxyServer;
        http.ProxyParams.ProxyPort = c.proxyPort;
        EXPECT_EQ(Fetch(http, c.url).error, c.error) << ToUtf8(c.url);
    }
    EXPECT_EQ(server.Connections(), 0);
}

// Connection failures read as "Socket Error # " and the number, then CR LF, then the text.
TEST(HttpFailure, SocketErrorsReadAsTheirNumbers) {
    // A loopback port on which the refused case expects nothing to be listening.
    const std::uint16_t closedPort = FreeLoopbackPort();
    struct Case {
        std::u16string url;
        std::string error;
    };
    // A name the resolver rejects without asking a name server, so no query leaves the machine.
    const Case cases[] = {
        {u"http://no*such*host/v.txt", "ENetSocketError: Socket Error # 11001\r\nHost not found."},
        {u"http://127.0.0.1:" + FromUtf8(std::to_string(closedPort)) + u"/v.txt",
         "ENetSocketError: Socket Error # 10061\r\nConnection refused."},
    };
    for (const Case& c : cases) {
        TNetHTTP http;
        EXPECT_EQ(Fetch(http, c.url).error, c.error) << ToUtf8(c.url);
    }
}

TEST(HttpFailure, ResetByTheServer) {
    // Windows answers an abortive close (SO_LINGER zero) with a reset; wine closes in order.
    if (UnderWine()) GTEST_SKIP() << "wine cannot reset a connection from the Windows side";
    // Closes the connection with the request unread.
    ScriptedServer server([](ScriptedConnection& c) { c.CloseUnread(); });
    TNetHTTP http;
    TMemoryStream stream;
    try {
        http.Get(server.Url("/"), stream);
        FAIL() << "a reset is a failure";
    } catch (const ENetSocketError& e) {
        // The number is kept in LastError as well as in the message text.
        EXPECT_EQ(e.LastError, 10054);
        EXPECT_EQ(e.Message(), u"Socket Error # 10054\r\nConnection reset by peer.");
    }
}

TEST(HttpFailure, SilentServerTimesOut) {
    // The second read blocks until the client closes, so the request never gets an answer.
    ScriptedServer server([](ScriptedConnection& c) {
        c.ReadRequest();
        c.ReadRequest();  // says nothing until the client gives up
    });
    TNetHTTP http;
    http.ReadTimeout = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch(http, server.Url("/")).error, "ENetReadTimeout: Read timed out.");
    // The client waited for at least its full read timeout before failing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // A connection that timed out is dropped.
    EXPECT_FALSE(http.Connected());
}

// A listener whose queue is full lets further connects hang, as an unreachable host does.
TEST(HttpFailure, ConnectThatDoesNotCompleteTimesOut) {
    // Holds the socket library open for the raw sockets below, until the end of the scope.
    platform::WinsockSession winsock;
    platform::SocketHandle handle;
    ASSERT_EQ(platform::Socket(platform::AddressFamily::IPv4, handle), 0);
    platform::UniqueSocket listener(handle);
    platform::SocketAddress loopback;
    loopback.address = {127, 0, 0, 1};
    ASSERT_EQ(platform::Bind(listener.get(), loopback), 0);
    // Backlog 0, with one pending connection it can hold, as the Connect below shows.
    ASSERT_EQ(platform::Listen(listener.get(), 0), 0);
    // Reads back the address the listener was given, including the port the system picked.
    ASSERT_EQ(platform::GetSockName(listener.get(), loopback), 0);
    ASSERT_EQ(platform::Socket(platform::AddressFamily::IPv4, handle), 0);
    platform::UniqueSocket filler(handle);
    // The filler connection is never accepted, so it keeps the queue full and the client's connect
    // cannot complete.
    ASSERT_EQ(platform::Connect(filler.get(), loopback), 0) << "takes the one place in the queue";
    const std::u16string url = u"http://127.0.0.1:" + FromUtf8(std::to_string(loopback.port)) + u"/";

    TNetHTTP http;
    // With 300 ms to connect, the stalled connect ends in socket error 10060.
    http.ConnectTimeout = 300;
    EXPECT_EQ(Fetch(http, url).error, "ENetSocketError: Socket Error # 10060\r\nConnection timed out.");
}

// Cookies are stored from the first response and sent by Path. gone=1 has Max-Age=0 and is never
// sent.
TEST(HttpCookies, SetByOneResponseAndSentBackByTheNext) {
    ScriptedServer server(ScriptedServer::Always(OkResponse(
        "a", "Set-Cookie: session=abc; Path=/\r\nSet-Cookie: narrow=1; Path=/other\r\n"
             "Set-Cookie: gone=1; Max-Age=0\r\n")));
    TNetHTTP http;
    // No cookie manager exists until a response sets a cookie.
    EXPECT_EQ(http.CookieManager(), nullptr);
    ASSERT_EQ(Fetch(http, server.Url("/first")).error, "");
    ASSERT_EQ(Fetch(http, server.Url("/second")).error, "");
    ASSERT_EQ(Fetch(http, server.Url("/other/third")).error, "");

    const auto requests = server.Requests();
    EXPECT_EQ(requests.at(0).find("Cookie:"), std::string::npos);
    // Cookie is the last line of the head, after User-Agent. /second gets only session, because
    // narrow's Path /other does not match.
    EXPECT_TRUE(requests.at(1).ends_with("User-Agent: Mozilla/3.0 (compatible; vorl Updater)\r\n"
                                         "Cookie: session=abc\r\n\r\n"))
        << requests.at(1);
    // /other/third matches both cookies, and the one with the longer path, narrow, is listed
    // first.
    EXPECT_NE(requests.at(2).find("\r\nCookie: narrow=1; session=abc\r\n"), std::string::npos) << requests.at(2);
}

// The body is written at the stream's position, overwriting "tail" from offset 5, and the position
// ends at 5+4=9.
TEST(HttpBody, WrittenFromTheStreamPositionOn) {
    ScriptedServer server(ScriptedServer::Always(OkResponse("body")));
    TNetHTTP http;
    TMemoryStream stream;
    // A length of 9 leaves out the string literal's terminating NUL.
    stream.Write(std::as_bytes(std::span("head|tail", 9)));
    stream.SetPosition(5);
    http.Get(server.Url("/"), stream);
    EXPECT_EQ(Text(stream), "head|body");
    EXPECT_EQ(stream.Position(), 9);
}

// A stream that counts how often it is resized.
class CountingStream : public TMemoryStream {
public:
    // Records each requested size, then resizes as usual.
    void SetSize(std::int64_t size) override {
        sizes.push_back(size);
        TMemoryStream::SetSize(size);
    }
    std::vector<std::int64_t> sizes;
};

// A known Content-Length sizes the stream once, to 300000, and progress reports are never more
// than 32768 bytes apart.
TEST(HttpBody, KnownLengthIsPlacedInAStreamSizedOnce) {
    const std::string body(300000, 'b');
    ScriptedServer server(ScriptedServer::Always(OkResponse(body)));
    TNetHTTP http;
    CountingStream stream;
    std::vector<std::int64_t> counts;
    http.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t count) { counts.push_back(count); };

    http.Get(server.Url("/big"), stream);

    EXPECT_EQ(stream.sizes, std::vector<std::int64_t>{300000});
    EXPECT_EQ(Text(stream), body);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 300000);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 32768);
}

// A stream whose window is now and then too small for a block of the transfer: those blocks go
// through the receive buffer, which can take in more than the block.
class NarrowingStream : public TMemoryStream {
public:
    // Every third call narrows the window to at most 1000 bytes; for example, calls 3, 6 and 9.
    std::span<std::byte> WritableWindow() override {
        const auto window = TMemoryStream::WritableWindow();
        return ++calls % 3 == 0 ? window.first(std::min<std::size_t>(window.size(), 1000)) : window;
    }
    int calls = 0;
};

TEST(HttpBody, EveryByteArrivesWhateverWindowsTheStreamOffers) {
    std::string body(300000, '\0');
    // The value depends on each byte's position, so any byte skipped or out of place changes the
    // comparison.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 253);
    ScriptedServer server(ScriptedServer::Always(OkResponse(body)));
    TNetHTTP http;
    // With a byte skipped, the client keeps waiting for one byte that never comes; the timeout
    // bounds that wait.
    http.ReadTimeout = 5000;  // a byte skipped leaves the client waiting for one more than comes
    NarrowingStream stream;
    std::vector<std::int64_t> counts;
    http.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t count) { counts.push_back(count); };
    http.Get(server.Url("/plx.exe"), stream);
    // EXPECT_TRUE keeps a mismatch from printing 300000 bytes.
    EXPECT_TRUE(Text(stream) == body);
    // More than 6 calls means at least calls 3 and 6 got narrowed windows.
    EXPECT_GT(stream.calls, 6);
    // Each byte counted once, as it arrives.
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 300000);
    // Counts rise strictly, so no report repeats bytes already counted.
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GT(counts[i], counts[i - 1]);
}

TEST(HttpBody, LengthTooLargeToHoldFailsBeforeTheStreamIsTouched) {
    // Both lengths are beyond what the stream can hold; the second is the largest signed 64-bit
    // value.
    for (const char* length : {"1125899906842624", "9223372036854775807"}) {
        ScriptedServer server(ScriptedServer::Always("HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length) +
                                                     "\r\n\r\nstart of a body"));
        TNetHTTP http;
        // Records the begin, work and end events of the transfer.
        ProgressTrace trace(http);
        TMemoryStream stream;
        stream.Write(std::as_bytes(std::span("keep", 4)));
        // Fails before any byte is written: the stream still holds "keep" at position 4, no event
        // fires, and the connection is dropped.
        EXPECT_THROW(http.Get(server.Url("/huge"), stream), EOutOfMemory) << length;
        EXPECT_EQ(Text(stream), "keep");
        EXPECT_EQ(stream.Position(), 4);
        EXPECT_TRUE(trace.events.empty());
        EXPECT_FALSE(http.Connected());
    }
}

}  // namespace
