// vorlnet as an administrator runs it: a body saved only when the whole of it came, the
// updater's failure message otherwise, a progress line only on a terminal.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/ftp_script.h"
#include "peers/aiosmtpd.h"
#include "peers/nginx.h"
#include "peers/loopback_port.h"
#include "peers/peer_folder.h"
#include "peers/scripted_server.h"
#include "peers/tinyproxy.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class Vorlnet : public ::testing::Test {
protected:
    ProgramRun Start(const std::vector<std::string>& args) const { return RunProgram(VORL_VORLNET_PATH, args, folder_.path()); }

    std::string Saved() const { return (folder_.path() / "saved.exe").string(); }

    PeerFolder folder_{"vorlnet"};
};

TEST_F(Vorlnet, SavesTheBodyToAFileOrWritesItOut) {
    NginxPeer nginx;
    const std::string body(100000, 'p');
    nginx.Serve("plx.exe", body);

    const ProgramRun toFile = Start({"get", nginx.Url("/plx.exe"), "-o", Saved()});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "") << "no progress line without a terminal";
    EXPECT_TRUE(ReadWholeFile(Saved()) == body);

    const ProgramRun toOutput = Start({"get", nginx.Url("/plx.exe")});
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_TRUE(toOutput.out == body);
}

// Every byte value, line ends and the old end-of-file mark among them, comes out unchanged.
TEST_F(Vorlnet, WritesABinaryBodyOutByteForByte) {
    NginxPeer nginx;
    std::string body;
    for (int i = 0; i < 4 * 256; ++i) body += static_cast<char>(i % 256);
    nginx.Serve("dv.exe", body);
    const ProgramRun run = Start({"get", nginx.Url("/dv.exe")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out == body) << run.out.size() << " bytes";
}

TEST_F(Vorlnet, FailureSavesNothingAndPrintsTheMessage) {
    NginxPeer nginx;
    ScriptedServer cut(ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" +
                                                     std::string(600, 'x')));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{"get", nginx.Url("/missing.exe"), "-o", Saved()}, 1, "HTTP/1.1 404 Not Found\n"},
        {{"get", ToUtf8(cut.Url("/plx.exe")), "-o", Saved()}, 1, "Connection Closed Gracefully.\n"},
        {{"get", nginx.Url("/x"), "-o", Saved(), "--proxy", "127.0.0.1:0"}, 1,
         "Unknown error message (ENetPortRequired)\n"},
        {{"get", nginx.Url("/x"), "-o", Saved(), "--proxy", "127.0.0.1:abc"}, 1,
         "'abc' is not a valid integer value\n"},
        {{"get", "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/", "-o", Saved()}, 1,
         "Socket Error # 10061\r\nConnection refused.\n"},
        {{"get"}, 2, "usage: vorlnet get URL [-o FILE] [--proxy HOST:PORT]\n"},
        {{"get", nginx.Url("/x"), "-o"}, 2, "usage: vorlnet get URL [-o FILE] [--proxy HOST:PORT]\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Start(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.at(1);
        EXPECT_EQ(run.err, c.err) << c.args.at(1);
        EXPECT_FALSE(fs::exists(Saved())) << c.args.at(1);
    }
}

TEST_F(Vorlnet, GoesThroughAProxy) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    nginx.Serve("TKRVersion.txt", "2.1.0.7\r\n");
    const ProgramRun run = Start({"get", nginx.Url("/TKRVersion.txt"), "--proxy", "127.0.0.1:" + std::to_string(proxy.Port())});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2.1.0.7\r\n");
    EXPECT_NE(proxy.Log().find("Established connection"), std::string::npos);
}

TEST_F(Vorlnet, MailSendsATestReportThroughTheUpdatersSender) {
    const AiosmtpdPeer server;
    const std::string at = "127.0.0.1:" + std::to_string(server.Port());
    const ProgramRun sent = Start({"mail", at, "--user", AiosmtpdPeer::kUser, "--password", AiosmtpdPeer::kPassword,
                                  "--to", "admin@vorl.example"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find("235 "), std::string::npos) << sent.out;
    EXPECT_NE(sent.out.find("250 2.0.0 Message accepted for delivery\n"), std::string::npos) << sent.out;
    const auto mails = server.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].envelope.find("to admin@vorl.example"), std::string::npos) << mails[0].envelope;
    EXPECT_NE(mails[0].message.find("Subject: vorlnet" + std::string(kProgramExtension) + ": Exception (Bug "),
              std::string::npos);

    const ProgramRun refused = Start({"mail", at, "--user", AiosmtpdPeer::kUser, "--password", "wrong", "--to", "a@b"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "5.7.8 Authentication credentials invalid\n");
    EXPECT_EQ(Start({"mail", at, "--user", "u"}).exitCode, 2) << "no recipient";
}

// A recipient holding a line break would add a recipient of its own: it is refused before any of
// it is sent, with a message that shows none of it, and no mail goes out.
TEST_F(Vorlnet, MailRefusesARecipientThatWouldAddAnother) {
    const AiosmtpdPeer server;
    const ProgramRun run = Start({"mail", "127.0.0.1:" + std::to_string(server.Port()), "--user", AiosmtpdPeer::kUser,
                                  "--password", AiosmtpdPeer::kPassword, "--to", "a@b.example>\r\nRCPT TO:<c@d.example"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "The argument of the RCPT command contains control characters; it was not sent.\n");
    EXPECT_TRUE(server.Mails(0).empty());
}

// A server's text reaches the terminal with its control characters escaped, so no escape
// sequence gets through, and a NUL no longer cuts a message short.
TEST_F(Vorlnet, ServerTextIsShownWithItsControlsEscaped) {
    static const char kHostile[] = "\x1b[2J\x1b]0;owned\x07 a\0b \x9b" "31m";
    const std::string hostile(kHostile, sizeof kHostile - 1);
    const std::string shown = "\\x1B[2J\\x1B]0;owned\\x07 a\\x00b \\u009B31m";
    const auto raw = [](const std::string& text) {
        return text.find_first_of(std::string("\x1b\x07\0", 3)) != std::string::npos || text.find("\xC2\x9B") != std::string::npos;
    };

    FtpScript ftp;
    ftp.greeting = "220 " + hostile + "\r\n";
    ftp.replies["PASS"] = "530 " + hostile + "\r\n";
    const ScriptedServer ftpServer(ftp.Script(), ScriptedServer::LineProtocol);
    const ProgramRun put = Start({"put", Saved(), "ftp://u:p@127.0.0.1:" + std::to_string(ftpServer.Port()) + "/", "-v"});
    EXPECT_EQ(put.exitCode, 1);
    EXPECT_NE(put.err.find("< 220 " + shown + "\n"), std::string::npos) << put.err;
    EXPECT_TRUE(put.err.ends_with("\n" + shown + "\n")) << put.err;
    EXPECT_FALSE(raw(put.err)) << put.err;

    const ScriptedServer smtpServer([&hostile](ScriptedConnection& c) {
        c.Send("220 " + hostile + "\r\n");
        if (c.ReadLine(5000)) c.Send("250 scripted\r\n");
        if (c.ReadLine(5000)) c.Send("550 " + hostile + "\r\n");
        c.ReadLine(5000);
    }, ScriptedServer::LineProtocol);
    const ProgramRun mail = Start({"mail", "127.0.0.1:" + std::to_string(smtpServer.Port()), "--to", "a@b.example"});
    EXPECT_EQ(mail.exitCode, 1);
    EXPECT_TRUE(mail.out.starts_with("220 " + shown + "\n")) << mail.out;
    EXPECT_EQ(mail.err, shown + "\n");
    EXPECT_FALSE(raw(mail.out) || raw(mail.err)) << mail.out << mail.err;
}

}  // namespace
