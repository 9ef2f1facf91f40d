// The servers of the Linux side as the Windows test program meets them: a peer object attaches to
// the announced server, sees only what came after it, and says what is wrong when nothing was
// announced.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "network/http_test_support.h"
#include "network/net_http.h"
#include "peers/aiosmtpd.h"
#include "peers/ftp_servers.h"
#include "peers/nginx.h"
#include "peers/tinyproxy.h"
#include "support/environment.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// The exception text of a failed attach, or "attached" when the constructor succeeds, so one
// string comparison covers both outcomes; the peer is destroyed as the try block ends.
std::string FailureOfANewNginx() {
    try {
        NginxPeer nginx;
    } catch (const std::exception& e) {
        return e.what();
    }
    return "attached";
}

TEST(SharedPeers, ANewPeerSeesNothingItsPredecessorLeft) {
    std::uint16_t port = 0;
    {
        NginxPeer first;
        // Kept to show that the next peer reaches the same server.
        port = first.Port();
        first.Serve("dm/plx.exe", "first");
        TNetHTTP http;
        EXPECT_EQ(Fetch(http, FromUtf8(first.Url("/dm/plx.exe"))).body, "first");
        // The one fetch above is the one log line this peer sees.
        ASSERT_EQ(first.AccessLog(1).size(), 1u);
    }
    // The first peer's scope has ended; this one attaches to the same running server.
    NginxPeer second;
    EXPECT_EQ(second.Port(), port) << "one server for the run";
    EXPECT_FALSE(fs::exists(second.Root() / "dm/plx.exe"));
    EXPECT_TRUE(fs::is_empty(second.Root()));
    EXPECT_TRUE(second.AccessLog(0).empty());
    TNetHTTP http;
    // The first peer's file was removed, so the server answers 404 for the same URL.
    EXPECT_EQ(Fetch(http, FromUtf8(second.Url("/dm/plx.exe"))).error, "ENetHTTPProtocolException: HTTP/1.1 404 Not Found");
    ASSERT_EQ(second.AccessLog(1).size(), 1u);

    {
        VsftpdPeer ftp;
        WriteWholeFile(ftp.Root() / "public_html/left.txt", "left");
    }
    // The file left by the previous FTP peer is gone when a new one attaches.
    EXPECT_TRUE(fs::is_empty(VsftpdPeer().Root()));
    TinyproxyPeer proxy;
    EXPECT_EQ(proxy.Log(), "");
    EXPECT_TRUE(AiosmtpdPeer().Mails(0).empty());
}

TEST(SharedPeers, APeerThatWasNotAnnouncedSaysHowToRunTheTests) {
    struct Case { std::optional<std::string> value; const char* shown; };
    // Unset, no folder, port 0, a port above 65535 and a relative folder are all refused; a set
    // value is quoted back after the fixed text.
    const Case cases[] = {
        {std::nullopt, ""},
        {"8080", " (it is \"8080\")"},
        {"0:/tmp/x", " (it is \"0:/tmp/x\")"},
        {"70000:/tmp/x", " (it is \"70000:/tmp/x\")"},
        {"8080:tmp/x", " (it is \"8080:tmp/x\")"},
    };
    for (const Case& c : cases) {
        const ScopedEnv nginx("VORL_PEER_NGINX", c.value);
        EXPECT_EQ(FailureOfANewNginx(),
                  "nginx is not announced: the Windows test program uses the servers the Linux side starts, run it "
                  "through tests/peers/serve_peers.py (ctest does), which sets VORL_PEER_NGINX=PORT:FOLDER" +
                      std::string(c.shown));
    }
}

}  // namespace
