// The FTP client against the servers publishers run, pyftpdlib and vsftpd, each started on a
// loopback port of its own: uploads byte for byte, a refused login, a missing folder and the
// state it leaves, and the optional commands each server refuses in its own way.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "network/failure_text.h"
#include "network/net_ftp.h"
#include "peers/ftp_servers.h"
#include "support/temp_prefix.h"
#include "vorlConst.h"

namespace fs = std::filesystem;

namespace {

// A server to run the tests against: the name appears in test names and failure messages, and
// start is called by SetUp before every test, so each test gets a freshly started server of its
// own.
struct PeerKind {
    const char* name;
    std::function<std::unique_ptr<FtpPeer>()> start;
};

// Found by gtest when it prints the parameter in failure messages; without it the struct would be
// shown as raw bytes.
void PrintTo(const PeerKind& kind, std::ostream* os) { *os << kind.name; }

// Sent as the CWD argument, so it must name the same folder that SetUp creates under the server's
// root and that Uploaded reads from.
constexpr UStringView kFolder = u"public_html/dmdocuments/tkrplxupdate";

class FtpPeers : public ::testing::TestWithParam<PeerKind> {
protected:
    // The folder is made on the server's disk before any client connects, so ChangeDir(kFolder)
    // succeeds on both servers.
    void SetUp() override {
        peer_ = GetParam().start();
        fs::create_directories(peer_->Root() / "public_html/dmdocuments/tkrplxupdate");
    }

    // Points a client at the running peer with the peer's own login; the timeouts are larger than
    // those of the scripted tests.
    void Configure(TNetFTP& ftp) const {
        ftp.Host = u"127.0.0.1";
        ftp.Port = peer_->Port();
        ftp.Username = FromUtf8(peer_->User());
        ftp.Password = FromUtf8(peer_->Password());
        ftp.ReadTimeout = 10000;
        ftp.ListenTimeout = 5000;
    }

    fs::path Uploaded(const std::string& name) const {
        return peer_->Root() / "public_html/dmdocuments/tkrplxupdate" / name;
    }

    // Declared before peer_, so it is destroyed after it; it holds the local files that get
    // uploaded.
    TempPrefix prefix_;
    std::unique_ptr<FtpPeer> peer_;
};

TEST_P(FtpPeers, UploadsArriveByteForByte) {
    std::string binary;
    // 131 is odd, so i * 131 modulo 2048 reaches every residue, and the bytes take every value
    // from 0 to 255, CR and LF included; for example, i = 8 gives 1048 >> 3 = 131.
    for (int i = 0; i < 300000; ++i) binary += static_cast<char>((i * 131) >> 3);
    const std::pair<std::string, std::string> files[] = {
        {"vUpdateVersion.txt", "1.0.0.14\r\n"},
        {"empty.txt", ""},
        {"lines.txt", "caf\xE9\r\nna\xEFve\nend\r\n\x80\xFF"},
        {"large.bin", binary},
    };
    fs::create_directories(prefix_.Drive('c') / "out");
    TNetFTP ftp;
    Configure(ftp);
    ftp.Connect();
    ftp.ChangeDir(kFolder);
    for (const auto& [name, bytes] : files) {
        WriteWholeFile(prefix_.Drive('c') / "out" / name, bytes);
        // Put with only a local path stores the file under its own name in the current folder,
        // which is where Uploaded looks; ASSERT stops at the first failed upload.
        ASSERT_EQ(FailureOf([&] { ftp.Put(prefix_.WindowsPath('c', u"out\\" + FromUtf8(name))); }), "") << name;
        // After Put the last reply is the one that ends the transfer, 226 on both servers.
        EXPECT_EQ(ftp.LastCmdResult().Code, 226) << name;
    }
    ftp.Disconnect();
    EXPECT_FALSE(ftp.Connected());
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(fs::exists(Uploaded(name))) << name;
        // The client sends the bytes unchanged (the scripted tests see them on the wire); what a
        // server makes of a text upload is its own business.
        EXPECT_EQ(ReadWholeFile(Uploaded(name)), peer_->StoredAsText(bytes)) << name;
    }
}

TEST_P(FtpPeers, ConnectGoesOnPastRefusedOptionalCommands) {
    TNetFTP ftp;
    Configure(ftp);
    std::vector<std::string> exchange;
    ftp.OnTrace = [&](TNetTraceDirection d, UStringView line) {
        exchange.push_back((d == TNetTraceDirection::Sent ? "> " : "< ") + ToUtf8(line));
    };
    ftp.Connect();
    EXPECT_EQ(ftp.Greeting.Code, 220);
    EXPECT_FALSE(ftp.SystemDesc.empty());
    // Connect's last command is the second TYPE A, so 200 is its answer, reached past the refused
    // optional commands.
    EXPECT_EQ(ftp.LastCmdResult().Code, 200);
    ftp.Disconnect();
    // Entry 0 is the greeting and entry 1 the first command; both servers answer HOST with a 5xx
    // reply and Connect goes on.
    ASSERT_GE(exchange.size(), 3u);
    EXPECT_EQ(exchange[1], "> HOST [127.0.0.1]");
    EXPECT_TRUE(exchange[2].starts_with("< 5")) << exchange[2];
    // pyftpdlib lists UTF8 yet refuses both ways of asking for it; vsftpd does not list it.
    const auto sent = [&](const std::string& line) {
        return std::find(exchange.begin(), exchange.end(), "> " + line) != exchange.end();
    };
    const bool listsUTF8 = peer_->Name() == "pyftpdlib";
    EXPECT_EQ(sent("OPTS UTF8 ON"), listsUTF8);
    EXPECT_EQ(sent("OPTS UTF-8 NLST"), listsUTF8);
    // With no OPTS accepted, the control connection stays 8-bit.
    EXPECT_EQ(ftp.Encoding(), TNetTextEncoding::enc8Bit);
}

TEST_P(FtpPeers, ARefusedLoginFailsWithTheServersText) {
    TNetFTP ftp;
    Configure(ftp);
    ftp.Username = u"someone-else";
    ftp.Password = u"wrong";
    try {
        ftp.Connect();
        FAIL() << "a wrong login was accepted";
    } catch (const ENetReplyRFCError& e) {
        EXPECT_EQ(e.ErrorCode, 530);
        const std::string message = e.what();
        ASSERT_GE(message.size(), 3u);
        // The ASSERT keeps size() - 2 meaningful; a first CR at size() - 2 means the server's text
        // is a single line.
        EXPECT_TRUE(message.ends_with(".\r\n")) << message;
        EXPECT_EQ(message.find('\r'), message.size() - 2) << "one line of text: " << message;
    }
    EXPECT_FALSE(ftp.Connected());
}

TEST_P(FtpPeers, AMissingFolderLeavesTheConnectionToTheNextConnect) {
    TNetFTP ftp;
    Configure(ftp);
    ftp.Connect();
    try {
        ftp.ChangeDir(u"public_html/missing");
        FAIL() << "CWD into a missing folder succeeded";
    } catch (const ENetReplyRFCError& e) {
        EXPECT_EQ(e.ErrorCode, 550);
        EXPECT_TRUE(std::string(e.what()).ends_with("\r\n"));
    }
    EXPECT_TRUE(ftp.Connected());
    // The refused second Connect also drops the open connection, so the next Connect starts afresh
    // and succeeds.
    EXPECT_EQ(FailureOf([&] { ftp.Connect(); }), "ENetAlreadyConnected: Already connected.");
    EXPECT_EQ(FailureOf([&] { ftp.Connect(); }), "");
    ftp.Disconnect();
}

// Test names end in the server's name; pyftpdlib is started with the program's FTP account, and
// vsftpd with its own.
INSTANTIATE_TEST_SUITE_P(
    Servers, FtpPeers,
    ::testing::Values(
        PeerKind{"pyftpdlib",
                 [] { return std::make_unique<PyftpdlibPeer>(ToUtf8(FtpUserName), ToUtf8(FtpPassword)); }},
        PeerKind{"vsftpd", [] { return std::make_unique<VsftpdPeer>(); }}),
    [](const ::testing::TestParamInfo<PeerKind>& info) { return std::string(info.param.name); });

}  // namespace
