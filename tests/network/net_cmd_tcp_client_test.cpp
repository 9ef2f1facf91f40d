// The command-and-reply exchange on a real loopback connection: what goes out for a command,
// which replies pass, the 421 rule, the bounds on what a server may send, the encodings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/failure_text.h"
#include "network/net_cmd_tcp_client.h"
#include "network/net_exceptions.h"
#include "peers/scripted_server.h"

class EServiceGone : public ENetReplyRFCError {
public:
    using ENetReplyRFCError::ENetReplyRFCError;
};

namespace {

// A protocol in miniature: where to connect, and the 421 rule when asked for.
class TestClient : public TNetCmdTCPClient {
public:
    explicit TestClient(const ScriptedServer& server, bool serviceClosingRule = false) {
        Host = u"127.0.0.1";
        Port = server.Port();
        ReadTimeout = 2000;
        SetServiceClosingRule(serviceClosingRule);
    }

protected:
    [[noreturn]] void RaiseServiceNotAvailable(const TNetReply& reply) override { throw EServiceGone(reply); }
};

// Answers each line received with the next of the replies, then waits for the client to close.
ScriptedServer::Script Replies(std::vector<std::string> replies) {
    return [replies](ScriptedConnection& c) {
        for (const std::string& reply : replies) {
            if (!c.ReadLine()) return;
            c.Send(reply);
        }
    };
}

TEST(NetCmdTCPClient, SendsTheLineAndReadsOneMultiLineReply) {
    ScriptedServer server(Replies({"230-Welcome\r\n230-more\r\n230 done\r\n", "250 ok\r\n"}), ScriptedServer::LineProtocol);
    TestClient client(server);
    client.Connect();

    const TNetReply& reply = client.SendCmd(u"PASS secret", {230});
    EXPECT_EQ(reply.Code, 230);
    EXPECT_EQ(reply.Text, (std::vector<UString>{u"Welcome", u"more", u"done"}));
    EXPECT_EQ(client.SendCmd(u"CWD dir").Code, 250);
    EXPECT_EQ(client.LastCmdResult().Text, std::vector<UString>{u"ok"});
    client.Disconnect();
    EXPECT_EQ(server.Lines(), (std::vector<std::string>{"PASS secret", "CWD dir"}));
}

TEST(NetCmdTCPClient, AReplyOutsideTheAcceptedCodesFailsWithItsText) {
    ScriptedServer server(Replies({"530 Login incorrect.\r\n", "500 what\r\n"}), ScriptedServer::LineProtocol);
    TestClient client(server);
    client.Connect();
    try {
        client.SendCmd(u"PASS x", {230, 332});
        FAIL() << "accepted a 530";
    } catch (const ENetReplyRFCError& e) {
        EXPECT_EQ(e.Message(), u"Login incorrect.\r\n");
        EXPECT_EQ(e.ErrorCode, 530);
    }
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.SendCmd(u"NOOP").Code, 500) << "an empty list takes any reply";
}

TEST(NetCmdTCPClient, Reply421ClosesAndFailsUnlessAccepted) {
    struct Case {
        const char* what;
        bool rule;
        std::vector<int> accepted;
        std::string failure;
        bool connectedAfter;
    };
    const Case cases[] = {
        {"rule on, any reply taken", true, {}, "EServiceGone: closing\r\n", false},
        {"rule on, other codes listed", true, {200}, "EServiceGone: closing\r\n", false},
        {"rule on, 421 listed", true, {421}, "", true},
        {"rule off, any reply taken", false, {}, "", true},
        {"rule off, other codes listed", false, {200}, "ENetReplyRFCError: closing\r\n", true},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Replies({"421 closing\r\n"}), ScriptedServer::LineProtocol);
        TestClient client(server, c.rule);
        client.Connect();
        const std::string failure = FailureOf([&] {
            if (c.accepted.empty()) client.SendCmd(u"NOOP");
            else if (c.accepted[0] == 421) client.SendCmd(u"NOOP", {421});
            else client.SendCmd(u"NOOP", {200});
        });
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_EQ(client.Connected(), c.connectedAfter) << c.what;
    }
}

TEST(NetCmdTCPClient, ReadResponseTakesEvenA421) {
    ScriptedServer server(Replies({"421 bye\r\n"}), ScriptedServer::LineProtocol);
    TestClient client(server, true);
    client.Connect();
    client.SendLine(u"QUIT");
    EXPECT_EQ(client.ReadResponse().Code, 421);
    EXPECT_TRUE(client.Connected());
}

TEST(NetCmdTCPClient, WhatAServerMaySendIsBounded) {
    const std::string longest(16384 - 4, 'x');
    struct Case {
        const char* what;
        std::string reply;
        std::string failure;
    };
    const Case cases[] = {
        {"a line of 16,384 bytes", "200 " + longest + "\r\n", ""},
        {"a line of 16,385 bytes", "200 " + longest + "y\r\n", "ENetReadLnMaxLineLengthExceeded: Max line length exceeded."},
        {"a reply of more than 1 MiB", "211-start\r\n" + [] {
             std::string many;
             for (int i = 0; i < 100; ++i) many += std::string(16000, 'z') + "\r\n";
             return many;
         }() + "211 end\r\n",
         "ENetReplyTooLarge: Reply larger than 1048576 bytes."},
        {"an invalid code", "2x0 what\r\n", "ENetException: Reply Code is not valid: 2x0"},
        {"a close inside a reply", "230-first\r\n", "ENetConnClosedGracefully: Connection Closed Gracefully."},
    };
    for (const Case& c : cases) {
        ScriptedServer server(
            [&](ScriptedConnection& conn) {
                if (conn.ReadLine()) conn.Send(c.reply);
            },
            ScriptedServer::LineProtocol);
        TestClient client(server);
        client.Connect();
        EXPECT_EQ(FailureOf([&] { client.SendCmd(u"FEAT"); }), c.failure) << c.what;
    }
}

TEST(NetCmdTCPClient, SilenceIsAReadTimeout) {
    ScriptedServer server(
        [](ScriptedConnection& c) {
            if (c.ReadLine()) c.ReadLine(3000);
        },
        ScriptedServer::LineProtocol);
    TestClient client(server);
    client.ReadTimeout = 200;
    client.Connect();
    EXPECT_EQ(FailureOf([&] { client.SendCmd(u"NOOP"); }), "ENetReadTimeout: Read timed out.");
}

TEST(NetCmdTCPClient, EachEncodingSendsAndReadsItsOwnBytes) {
    struct Case {
        TNetTextEncoding encoding;
        std::string sent;      // for "CWD é€"
        std::u16string read;   // from the bytes "200 \xC3\xA9"
    };
    const Case cases[] = {
        {TNetTextEncoding::enc8Bit, "CWD \xE9?", u"\u00C3\u00A9"},
        {TNetTextEncoding::encUTF8, "CWD \xC3\xA9\xE2\x82\xAC", u"\u00E9"},
        {TNetTextEncoding::enc7Bit, "CWD ??", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Replies({"200 \xC3\xA9\r\n"}), ScriptedServer::LineProtocol);
        TestClient client(server);
        client.SetEncoding(c.encoding);
        client.Connect();
        const TNetReply& reply = client.SendCmd(u"CWD \u00E9\u20AC");
        EXPECT_EQ(reply.Text.at(0), c.read);
        client.Disconnect();
        EXPECT_EQ(server.Lines().at(0), c.sent);
    }
}

// CR and LF end a line on the wire, and many servers end it at a NUL: an argument holding one
// would reach the server as a command of its own. Such a line is refused with nothing sent, the
// connection stays usable, and the message names the command but never what followed it.
TEST(NetCmdTCPClient, ALineWithABreakOrANulIsRefusedBeforeAnythingIsSent) {
    const auto refused = [](const char* command) {
        return std::string("ENetCommandInvalid: The argument of the ") + command +
               " command contains control characters; it was not sent.";
    };
    struct Case {
        const char* what;
        UString line;
        std::string failure;
    };
    const Case cases[] = {
        {"CR LF in a folder", u"CWD up\r\nDELE victim.txt", refused("CWD")},
        {"CR LF in a password", u"PASS s3cret\r\nSITE CHMOD 777 x", refused("PASS")},
        {"LF alone in a recipient", u"RCPT TO:<a>\nRCPT TO:<b@c>", refused("RCPT")},
        {"CR alone in a folder", u"CWD up\rx", refused("CWD")},
        {"NUL in a login", UString(u"USER me\0SITE x", 15), refused("USER")},
        {"a break right after the command", u"CWD\r\nDELE x", refused("CWD")},
        {"a break before any command", u"\r\nDELE x", "ENetCommandInvalid: A command contains control characters; it was not sent."},
        {"tab and DEL pass", u"CWD a\tb\x7F", ""},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Replies({"250 ok\r\n", "200 ok\r\n"}), ScriptedServer::LineProtocol);
        TestClient client(server);
        client.Connect();
        EXPECT_EQ(FailureOf([&] { client.SendCmd(c.line); }), c.failure) << c.what;
        // The next command is the first line the server sees when the refused one sent nothing.
        EXPECT_EQ(FailureOf([&] { client.SendCmd(u"NOOP"); }), "") << c.what;
        client.Disconnect();
        server.WaitUntilIdle();
        const std::vector<std::string> expected =
            c.failure.empty() ? std::vector<std::string>{ToUtf8(c.line), "NOOP"} : std::vector<std::string>{"NOOP"};
        EXPECT_EQ(server.Lines(), expected) << c.what;
    }
}

TEST(NetCmdTCPClient, TraceShowsBothDirections) {
    ScriptedServer server(Replies({"331-Password\r\n331 required\r\n"}), ScriptedServer::LineProtocol);
    TestClient client(server);
    std::vector<std::string> trace;
    client.OnTrace = [&](TNetTraceDirection d, UStringView line) {
        trace.push_back((d == TNetTraceDirection::Sent ? "> " : "< ") + ToUtf8(line));
    };
    client.Connect();
    client.SendCmd(u"USER me");
    EXPECT_EQ(trace, (std::vector<std::string>{"> USER me", "< 331-Password", "< 331 required"}));
}

TEST(NetCmdTCPClient, ACommandWithoutAConnectionFailsClearly) {
    ScriptedServer server(Replies({}), ScriptedServer::LineProtocol);
    TestClient client(server);
    EXPECT_EQ(FailureOf([&] { client.SendCmd(u"NOOP"); }), "ENetConnClosedGracefully: Connection Closed Gracefully.");
}

}  // namespace
