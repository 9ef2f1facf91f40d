// Servers that try to make the client hold too much, hang, or take stray bytes for an answer.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "network/memory_stream.h"
#include "network/net_exceptions.h"
#include "network/net_http.h"
#include "network/http_test_support.h"
#include "peers/scripted_server.h"

namespace {

// Sends the head, then the same block until the client goes away.
ScriptedServer::Script Endless(std::string head, std::string block) {
    return [head, block](ScriptedConnection& c) {
        c.ReadRequest();
        if (!c.Send(head)) return;
        while (c.Send(block)) {
        }
    };
}

std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

TEST(HttpHostile, ABodyWithoutALengthStopsAtTheBound) {
    const std::string block(10000, 'z');
    const std::string expected =
        "ENetBodyTooLarge: Response body larger than 100000 bytes without an announced length; the transfer was "
        "stopped.";
    struct Case {
        const char* name;
        ScriptedServer::Script script;
        std::string error;
    };
    const Case cases[] = {
        {"until close, endless", Endless("HTTP/1.1 200 OK\r\n\r\n", block), expected},
        {"chunked, endless", Endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Chunk(block)), expected},
        {"chunked, one chunk past the bound",
         ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n186a1\r\n"), expected},
        {"until close, exactly the bound",
         ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\n\r\n" + std::string(100000, 'e')), ""},
        {"until close, one byte past the bound",
         ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\n\r\n" + std::string(100001, 'e')), expected},
        {"a 404 body is bounded too", Endless("HTTP/1.1 404 Not Found\r\n\r\n", block), expected},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        TNetHTTP http;
        http.MaxBodyWithoutLength = 100000;
        const Outcome outcome = Fetch(http, server.Url("/endless"));
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_LE(outcome.body.size(), 100000u + TNetIOHandlerStack::kBlockSize) << c.name;
        EXPECT_FALSE(http.Connected()) << c.name;
    }
}

// A reset is taken as the close it ends in, so the unfinished line goes as a close's would.
TEST(HttpHostile, AResetInsideAHeaderLineSavesNothingOfIt) {
    ScriptedServer server([](ScriptedConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Partial-hea");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.CloseUnread();
    });
    TNetHTTP http;
    const Outcome outcome = Fetch(http, server.Url("/"));
    EXPECT_EQ(outcome.error, "ENetConnClosedGracefully: Connection Closed Gracefully.");
    EXPECT_EQ(outcome.body, "");
}

// More than one receive's worth of bytes nobody asked for: none of them may become the answer to
// the next request, which goes on a fresh connection.
TEST(HttpHostile, AConnectionWithUnaskedBytesWaitingIsNotReused) {
    const std::string stale = std::string(40000, 's') + OkResponse("stale");
    std::atomic<int> connections{0};
    ScriptedServer server([&stale, &connections](ScriptedConnection& c) {
        if (++connections > 1) return ScriptedServer::Always(OkResponse("fresh"))(c);
        c.ReadRequest();
        c.Send(OkResponse("first") + stale);
        while (!c.ReadRequest().empty()) c.Send(OkResponse("wrong"));
    });
    TNetHTTP http;
    ASSERT_EQ(Fetch(http, server.Url("/one")).body, "first");
    ASSERT_TRUE(http.IOHandler()->InputArrives(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all of the stale bytes are in
    EXPECT_EQ(Fetch(http, server.Url("/two")).body, "fresh");
    EXPECT_EQ(server.Connections(), 2);
}

TEST(HttpHostile, ALengthTooLargeToHoldNamesTheLengthAskedFor) {
    ScriptedServer server(
        ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nstart"));
    TNetHTTP http;
    EXPECT_EQ(Fetch(http, server.Url("/huge")).error,
              "EOutOfMemory: Not enough memory for a stream of 9223372036854775807 bytes.");
}

}  // namespace
