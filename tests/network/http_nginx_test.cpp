// The client against the servers a workstation meets: nginx serving the update folder, and a
// forward proxy (tinyproxy) in between.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "network/http_test_support.h"
#include "network/net_http.h"
#include "peers/nginx.h"
#include "peers/tinyproxy.h"

namespace {

// The fixed seed 42 gives the same bytes on every run; each char keeps the low byte of one 32-bit
// draw.
std::string RandomBytes(size_t n) {
    std::mt19937 generator(42);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// The connection number of each access-log line.
std::vector<std::string> Connections(const std::vector<std::string>& log) {
    std::vector<std::string> ids;
    // The connection number is the text before the first space; equal numbers on two lines mean
    // two requests shared one connection.
    for (const std::string& line : log) ids.push_back(line.substr(0, line.find(' ')));
    return ids;
}

// Each test gets one server peer and one client; Url turns the peer's UTF-8 address into UTF-16.
class HttpAgainstNginx : public ::testing::Test {
protected:
    std::u16string Url(const std::string& path) const { return FromUtf8(nginx_.Url(path)); }

    NginxPeer nginx_;
    TNetHTTP http_;
};

TEST_F(HttpAgainstNginx, FetchesFilesOverOneKeptConnection) {
    // More than 3 MiB by 17 bytes, so the body is not a whole number of mebibytes.
    const std::string component = RandomBytes(3 * 1024 * 1024 + 17);
    nginx_.Serve("dm/PLXVersion.txt", "1.0.0.15\r\n");
    nginx_.Serve("dm/plx.exe", component);
    std::int64_t lastCount = 0;
    http_.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t count) { lastCount = count; };

    EXPECT_EQ(Fetch(http_, Url("/dm/PLXVersion.txt")).body, "1.0.0.15\r\n");
    const Outcome download = Fetch(http_, Url("/dm/plx.exe"));

    EXPECT_EQ(download.error, "");
    EXPECT_TRUE(download.body == component) << "body differs, " << download.body.size() << " bytes";
    EXPECT_EQ(http_.Response.ContentLength, static_cast<std::int64_t>(component.size()));
    // The last progress report equals the full length.
    EXPECT_EQ(lastCount, http_.Response.ContentLength);
    const auto log = nginx_.AccessLog(2);
    ASSERT_EQ(log.size(), 2u);
    // The same connection number on both lines shows that the download reused the connection of
    // the version file.
    EXPECT_EQ(Connections(log)[0], Connections(log)[1]) << log[0] << "\n" << log[1];
    EXPECT_NE(log[1].find(" 2 \"GET /dm/plx.exe HTTP/1.1\" 200"), std::string::npos) << log[1];
}

TEST_F(HttpAgainstNginx, MissingFileFailsWithTheStatusLineAndKeepsTheConnection) {
    nginx_.Serve("dm/vUpdateVersion.txt", "1.0.0.14");
    ProgressTrace trace(http_);

    EXPECT_EQ(Fetch(http_, Url("/dm/missing.exe")).error, "ENetHTTPProtocolException: HTTP/1.1 404 Not Found");
    // The 404's error page is read as a body, so progress events fire and end with "end".
    ASSERT_FALSE(trace.events.empty()) << "the error page counts as progress";
    EXPECT_EQ(trace.events.back(), "end");
    EXPECT_EQ(Fetch(http_, Url("/dm/vUpdateVersion.txt")).body, "1.0.0.14");

    const auto log = nginx_.AccessLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Connections(log)[0], Connections(log)[1]);
}

TEST_F(HttpAgainstNginx, RedirectionIsAFailureAndNotFollowed) {
    nginx_.Serve("moved-here.txt", "here");
    // The 302 is reported as a failure, its Location is kept, and the access log shows that the
    // new address was never requested.
    EXPECT_EQ(Fetch(http_, Url("/moved")).error, "ENetHTTPProtocolException: HTTP/1.1 302 Moved Temporarily");
    EXPECT_EQ(http_.Response.Location, FromUtf8(nginx_.Url("/moved-here.txt")));
    EXPECT_EQ(nginx_.AccessLog(1).size(), 1u);
}

TEST_F(HttpAgainstNginx, ThroughAForwardProxy) {
    TinyproxyPeer proxy;
    const std::string component = RandomBytes(200000);
    nginx_.Serve("dm/tkr.exe", component);
    http_.ProxyParams.ProxyServer = u"127.0.0.1";
    http_.ProxyParams.ProxyPort = proxy.Port();

    const Outcome outcome = Fetch(http_, Url("/dm/tkr.exe"));

    EXPECT_EQ(outcome.error, "") << proxy.Log();
    EXPECT_TRUE(outcome.body == component);
    // A 404 reaching the client through the proxy reads the same as one from the server directly.
    EXPECT_EQ(Fetch(http_, Url("/dm/none.exe")).error, "ENetHTTPProtocolException: HTTP/1.1 404 Not Found");
    const auto log = nginx_.AccessLog(2);
    ASSERT_EQ(log.size(), 2u);
    // At the server the request line carries the path alone, though the client sent the proxy an
    // absolute URL.
    EXPECT_NE(log[0].find("\"GET /dm/tkr.exe HTTP/1.1\" 200"), std::string::npos) << log[0];
}

}  // namespace
