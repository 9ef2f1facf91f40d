// How the client reads each shape of response a server may send: framing, status handling,
// limits, and the progress events that come with the body. Each case is one request to a
// scripted server that sends the response and closes.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/net_exceptions.h"
#include "network/net_http.h"
#include "network/http_test_support.h"
#include "peers/scripted_server.h"

namespace {

using Events = std::vector<std::string>;

// One row holds a raw response, the body the caller should get, the error string, and the expected
// progress events.
struct ResponseCase {
    const char* name;
    std::string response;
    std::string body;
    std::string error;
    Events progress;
};

// Makes test output print the case name instead of the raw bytes.
void PrintTo(const ResponseCase& c, std::ostream* out) { *out << c.name; }

const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string k600(600, 'x');

std::vector<ResponseCase> Cases() {
    // The progress counts add raw bytes as they arrive. In "chunked among other codings" they run:
    // "2\r\n" to 3, "ok" to 5, CRLF to 7, "0\r\n" to 10, and the final CRLF to 12. Without a
    // length, a close inside the headers ends the response with no error, while with a length it
    // fails. "X-Long: " is 8 chars, so 16384-8 makes a line of exactly 16384 bytes, and one more
    // byte fails.
    return {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", "",
         {"begin 5", "work 5", "end"}},
        {"content length 0 fires nothing", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "", "", {}},
        // The count takes in the size lines, line ends and trailers: 10+26+2, 3+3+2, 3, 14, 2.
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a;ext=1\r\n" + kAlphabet +
             "\r\n3\r\n123\r\n0\r\nX-Trailer: t\r\n\r\n",
         kAlphabet + "123", "",
         {"begin 0", "work 10", "work 36", "work 38", "work 41", "work 44", "work 46", "work 49", "work 63", "work 65",
          "end"}},
        {"chunked among other codings", "HTTP/1.1 200 OK\r\nTransfer-Encoding: foo, Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         "ok", "", {"begin 0", "work 3", "work 5", "work 7", "work 10", "work 12", "end"}},
        {"until close", "HTTP/1.1 200 OK\r\n\r\nuntil close", "until close", "", {"begin 0", "work 11", "end"}},
        {"HTTP/1.0 until close with a malformed length", "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\nbody",
         "body", "", {"begin 0", "work 4", "end"}},
        {"folded header line", "HTTP/1.1 200 OK\r\nContent-Length:\r\n 3\r\n\r\nabc", "abc", "",
         {"begin 3", "work 3", "end"}},
        {"bare LF line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", "ok", "", {"begin 2", "work 2", "end"}},
        {"204 reads no body", "HTTP/1.1 204 No Content\r\n\r\n", "", "", {}},
        {"100 then 200", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok", "",
         {"begin 2", "work 2", "end"}},
        {"404 with an HTML body",
         "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n<b>no</b>", "",
         "ENetHTTPProtocolException: HTTP/1.1 404 Not Found", {"begin 9", "work 9", "end"}},
        {"302 with Location", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 5\r\n\r\nmoved", "",
         "ENetHTTPProtocolException: HTTP/1.1 302 Found", {"begin 5", "work 5", "end"}},
        {"304 reads no body", "HTTP/1.1 304 Not Modified\r\n\r\n", "",
         "ENetHTTPProtocolException: HTTP/1.1 304 Not Modified", {}},
        {"status without reason", "HTTP/1.1 500\r\nContent-Length: 0\r\n\r\n", "",
         "ENetHTTPProtocolException: HTTP/1.1 500", {}},
        {"unreadable status", "garbage\r\n\r\n", "", "ENetHTTPProtocolException: garbage", {"begin 0", "end"}},
        {"close right after the request", "", "", "ENetConnClosedGracefully: Connection Closed Gracefully.", {}},
        {"close inside the headers", "HTTP/1.1 200 OK\r\nX-Partial: 1\r\n", "", "", {"begin 0", "end"}},
        {"close inside a chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nonly part",
         "only part", "ENetConnClosedGracefully: Connection Closed Gracefully.",
         {"begin 0", "work 4", "work 13", "end"}},
        {"close before the chunked trailer ends", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
         "ok", "ENetConnClosedGracefully: Connection Closed Gracefully.",
         {"begin 0", "work 3", "work 5", "work 7", "work 10", "end"}},
        {"content length 1000 with 600 sent", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + k600, k600,
         "ENetConnClosedGracefully: Connection Closed Gracefully.", {"begin 1000", "work 600", "end"}},
        {"malformed chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n\r\n", "",
         "ENetInvalidChunk: Invalid chunk size in response body.", {"begin 0", "work 4", "end"}},
        {"chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokay\r\n0\r\n\r\n",
         "ok", "ENetInvalidChunk: Invalid chunk size in response body.", {"begin 0", "work 3", "work 5", "work 9", "end"}},
        // A line the connection ended in the middle of is neither a header nor body.
        {"close inside a header line with a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Partial-hea", "",
         "ENetConnClosedGracefully: Connection Closed Gracefully.", {"begin 5", "end"}},
        {"close inside a header line after 100 Continue",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Partial-hea", "",
         "ENetConnClosedGracefully: Connection Closed Gracefully.", {"begin 5", "end"}},
        {"close inside a header line without a length", "HTTP/1.1 200 OK\r\nX-Partial-hea", "", "", {"begin 0", "end"}},
        {"two different content lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nhello",
         "", "ENetConflictingContentLength: Conflicting Content-Length headers in the response.", {}},
        {"the same content length twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length:  5\r\n\r\nhello",
         "hello", "", {"begin 5", "work 5", "end"}},
        {"chunk size in upper-case hex",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\n" + kAlphabet + "\r\n0\r\n\r\n", kAlphabet, "",
         {"begin 0", "work 4", "work 30", "work 32", "work 35", "work 37", "end"}},
        {"401 without credentials", "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"u\"\r\nContent-Length: 0\r\n\r\n",
         "", "ENetHTTPProtocolException: HTTP/1.1 401 Unauthorized", {}},
        {"407 from a proxy",
         "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\nContent-Length: 0\r\n\r\n",
         "", "ENetHTTPProtocolException: HTTP/1.1 407 Proxy Authentication Required", {}},
        {"header line of 16,384 bytes", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(16384 - 8, 'a') + "\r\n\r\nok",
         "ok", "", {"begin 0", "work 2", "end"}},
        {"header line over 16,384 bytes", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(16384 - 7, 'a') + "\r\n\r\nok",
         "", "ENetReadLnMaxLineLengthExceeded: Max line length exceeded.", {}},
    };
}

class HttpResponse : public ::testing::TestWithParam<ResponseCase> {};

// Each case sends exactly one response and then closes.
TEST_P(HttpResponse, IsReadAsItsFramingSays) {
    const ResponseCase& c = GetParam();
    ScriptedServer server(ScriptedServer::OnceThenClose(c.response));
    TNetHTTP http;
    ProgressTrace trace(http);

    const Outcome outcome = Fetch(http, server.Url("/file"));

    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.body, c.body);
    EXPECT_EQ(trace.events, c.progress);
    // A single request shows that no status, redirect or failure led to another request.
    EXPECT_EQ(server.Requests().size(), 1u) << "nothing is retried or followed";
}

// Test names keep letters and digits and turn everything else into '_'; for example, "100 then
// 200" becomes "100_then_200".
INSTANTIATE_TEST_SUITE_P(Shapes, HttpResponse, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ResponseCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A 404 body is decoded by its charset into ErrorMessage, never reaches the caller's stream, and
// leaves ResponseCode at 404.
TEST(HttpResponseDetails, StatusFailureCarriesCodeAndDecodedBody) {
    ScriptedServer server(ScriptedServer::OnceThenClose(
        "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: 4\r\n\r\nn\xE4\x63h"));
    TNetHTTP http;
    TMemoryStream stream;
    try {
        http.Get(server.Url("/missing.exe"), stream);
        FAIL() << "a 404 is a failure";
    } catch (const ENetHTTPProtocolException& e) {
        EXPECT_EQ(e.ErrorCode, 404);
        EXPECT_EQ(e.ErrorMessage, u"n\u00E4ch");
    }
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(http.Response.ResponseCode(), 404);
}

TEST(HttpResponseDetails, ResponseRecordHoldsHeadersAndTrailers) {
    ScriptedServer server(ScriptedServer::OnceThenClose(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nLocation: /x\r\nX-Folded: a\r\n\tb\r\n\r\n"
        "1\r\nz\r\n0\r\nX-Checksum: 42\r\n\r\n"));
    TNetHTTP http;
    std::vector<std::int64_t> lengthsSeen;
    // Records the content length as each progress event sees it.
    http.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t) { lengthsSeen.push_back(http.Response.ContentLength); };

    EXPECT_EQ(Fetch(http, server.Url("/")).error, "");

    EXPECT_EQ(http.Response.ResponseText, u"HTTP/1.1 200 OK");
    EXPECT_EQ(http.Response.TransferEncoding, u"chunked");
    EXPECT_EQ(http.Response.Location, u"/x");
    // Lookups ignore case, and a folded line joins its parts with a single space.
    EXPECT_EQ(http.Response.RawHeaders.Values(u"x-folded"), u"a b");
    EXPECT_EQ(http.Response.RawHeaders.Values(u"X-Checksum"), u"42") << "trailers join the headers";
    EXPECT_FALSE(http.Response.HasContentLength());
    // In a chunked response, every progress event sees ContentLength as -1.
    EXPECT_EQ(lengthsSeen, std::vector<std::int64_t>(lengthsSeen.size(), -1));
}

// Headers and trailers draw on one budget, so neither can make the client hold more.
TEST(HttpResponseDetails, HeaderTextIsBoundedInAll) {
    struct Case {
        std::string start;
        std::string end;
    };
    // In the first case the filler sits in the headers; in the second it comes as trailers after
    // the last chunk.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n", "Content-Length: 2\r\n\r\nok"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n", "\r\n"},
    };
    // Each line is 10+16000+2 = 16012 bytes, under the 16384 limit for one line, so only the total
    // budget can trip.
    const std::string line = "X-Filler: " + std::string(16000, 'f') + "\r\n";
    for (const Case& c : cases) {
        std::string response = c.start;
        while (response.size() < 1100 * 1024) response += line;
        ScriptedServer server(ScriptedServer::OnceThenClose(response + c.end));
        TNetHTTP http;
        EXPECT_EQ(Fetch(http, server.Url("/")).error,
                  "ENetHeaderBlockTooLarge: Response headers larger than 1048576 bytes.")
            << c.start;
    }
}

TEST(HttpResponseDetails, RedirectionBodyThatNeverComesEndsTheConnection) {
    // The body is announced but never sent: the client gives up after its wait and does not
    // keep the connection, whose next bytes it could no longer place.
    ScriptedServer server([](ScriptedConnection& c) {
        while (!c.ReadRequest().empty()) c.Send("HTTP/1.1 301 Moved Permanently\r\nContent-Length: 10\r\n\r\n");
    });
    TNetHTTP http;
    // Waits 200 ms for the announced 10-byte body, which never comes.
    http.RedirectBodyWait = 200;
    ASSERT_EQ(Fetch(http, server.Url("/")).error, "ENetHTTPProtocolException: HTTP/1.1 301 Moved Permanently");
    // The unread body leaves the connection out of step, so it is dropped.
    EXPECT_FALSE(http.Connected());
}

}  // namespace
