// The FTP client against a scripted server, for what real servers will not do on demand: the
// exact exchange, 1xx greetings, 421 at any step, 332, the feature-driven commands, one-time
// passwords, the data connection that never comes or comes from a stranger.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/failure_text.h"
#include "network/http_test_support.h"
#include "network/net_ftp.h"
#include "peers/ftp_script.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

namespace {

// Every test talks to a ScriptedServer on loopback; the prefix supplies the Windows-style paths
// that Put reads from.
class FtpScripted : public PrefixTest {
protected:
    // Each test starts with the one-line version file as the upload; WriteSource overwrites that
    // same file, so source_ stays valid when a test changes the bytes.
    void SetUp() override {
        WriteSource("1.0.0.14\r\n");
        source_ = prefix_.WindowsPath('c', u"publish\\vUpdateVersion.txt");
    }

    void WriteSource(const std::string& bytes) {
        std::filesystem::create_directories(prefix_.Drive('c') / "publish");
        WriteWholeFile(prefix_.Drive('c') / "publish" / "vUpdateVersion.txt", bytes);
    }

    // The short timeouts bound the cases that wait: a silent server ends in a read timeout, and a
    // data connection that never comes ends in an accept timeout. The password appears verbatim in
    // the PASS line that TheWholeExchangeInOrder expects.
    void Configure(TNetFTP& ftp, const ScriptedServer& server) {
        ftp.Host = u"127.0.0.1";
        ftp.Port = server.Port();
        ftp.Username = u"heron";
        ftp.Password = u"7c41e0b95f";
        ftp.ReadTimeout = 3000;
        ftp.ListenTimeout = 1000;
    }

    std::u16string source_;

    // Connect, CWD, Put, Disconnect, as the publishing command does; the failure, if any.
    std::string Publish(const FtpScript& script, std::vector<std::string>* lines = nullptr) {
        ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
        TNetFTP ftp;
        Configure(ftp, server);
        std::string error;
        // Any failure becomes "<class>: <message>", the same form FailureOf gives, so each case
        // compares one string; an empty string means all four steps passed.
        try {
            ftp.Connect();
            ftp.ChangeDir(u"public_html/dmdocuments/tkrplxupdate");
            ftp.Put(source_, u"", false, -1);
            ftp.Disconnect();
        } catch (const std::exception& e) {
            error = ClassName(e) + ": " + e.what();
        }
        // Qualified with the base class, this closes the socket without the QUIT that TNetFTP's
        // Disconnect sends, so any QUIT in the lines came only from the client's own steps.
        ftp.TNetTCPConnection::Disconnect();  // lets the script see the end before its lines are read
        server.WaitUntilIdle();
        if (lines) *lines = server.Lines();
        return error;
    }
};

TEST_F(FtpScripted, TheWholeExchangeInOrder) {
    FtpScript script;
    script.replies["FEAT"] = "211-Features:\r\n CLNT\r\n UTF8\r\n MDTM\r\n211 End\r\n";
    script.replies["OPTS"] = "200 Always in UTF8 mode.\r\n";
    std::vector<std::string> lines;
    ASSERT_EQ(Publish(script, &lines), "");

    // Ten fixed commands, then PORT, STOR and QUIT.
    ASSERT_EQ(lines.size(), 13u);
    const std::vector<std::string> expected = {
        "HOST [127.0.0.1]", "USER heron", "PASS 7c41e0b95f", "FEAT", "CLNT vorl Updater 1.0", "OPTS UTF8 ON",
        "TYPE A", "SYST", "TYPE A", "CWD public_html/dmdocuments/tkrplxupdate",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), expected);
    // The data port is chosen at run time, so only the address part of PORT is fixed.
    EXPECT_TRUE(lines[10].starts_with("PORT 127,0,0,1,")) << lines[10];
    EXPECT_EQ(lines[11], "STOR vUpdateVersion.txt");
    EXPECT_EQ(lines[12], "QUIT");
    EXPECT_EQ(script.received->bytes, "1.0.0.14\r\n");
}

TEST_F(FtpScripted, StateAfterConnect) {
    FtpScript script;
    // The 120 is a wait; Greeting keeps the 220 reply that follows, both of its lines without the
    // code.
    script.greeting = "120 Wait a moment\r\n220-Welcome\r\n220 to the site\r\n";
    // A continuation line with no code inside the 230 reply still ends in a successful login.
    script.replies["PASS"] = "230-Line one\r\n  line two\r\n230 Logged in\r\n";
    // Capabilities hold the feature lines without their leading space; a SITE line that names ZONE
    // makes Connect send SITE ZONE.
    script.replies["FEAT"] = "211-Extensions:\r\n SIZE\r\n SITE PSWD;ZONE\r\n211 END\r\n";
    // A refused SYST leaves SystemDesc as Unknown.
    script.replies["SYST"] = "500 unknown\r\n";
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    EXPECT_EQ(ftp.Greeting.Code, 220);
    EXPECT_EQ(ftp.Greeting.Text, (std::vector<UString>{u"Welcome", u"to the site"}));
    EXPECT_EQ(ftp.SystemDesc, u"Unknown");
    EXPECT_EQ(ftp.Capabilities, (std::vector<UString>{u"SIZE", u"SITE PSWD;ZONE"}));
    EXPECT_EQ(ftp.Encoding(), TNetTextEncoding::enc8Bit);
    ftp.Disconnect();
    server.WaitUntilIdle();
    const auto lines = server.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SITE ZONE"), lines.end()) << "the SITE line lists ZONE";
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "CLNT vorl Updater 1.0"), lines.end());
}

// A 220 answer to HOST replaces the greeting's text, and the SYST text is kept whole, spaces and
// all.
TEST_F(FtpScripted, HostAnswered220BecomesTheGreeting) {
    FtpScript script;
    script.replies["HOST"] = "220 Virtual host heron selected\r\n";
    script.replies["SYST"] = "215 Windows_NT version 10\r\n";
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    EXPECT_EQ(ftp.Greeting.Text, std::vector<UString>{u"Virtual host heron selected"});
    EXPECT_EQ(ftp.SystemDesc, u"Windows_NT version 10");
    ftp.Disconnect();
}

TEST_F(FtpScripted, FeaturesDecideTheOptionalCommands) {
    struct Case {
        const char* what;
        std::string greeting;
        std::string feat;
        std::map<std::string, std::string> replies;
        std::vector<std::string> between;  // the lines from FEAT to the first TYPE A
        bool siteZone;
        TNetTextEncoding encoding;
    };
    // Read together, the cases show this: a lowercase utf8 still counts; a refused OPTS UTF8 ON is
    // followed by OPTS UTF-8 NLST; a 220 reply also turns UTF-8 on; CLNT goes before OPTS; a
    // Serv-U greeting brings SITE ZONE without FEAT; and ZONES does not count as ZONE.
    const Case cases[] = {
        {"no features", "220 x\r\n", "500 FEAT unknown\r\n", {}, {"FEAT", "TYPE A"}, false, TNetTextEncoding::enc8Bit},
        {"neither CLNT nor UTF8", "220 x\r\n", "211-F\r\n SIZE\r\n211 E\r\n", {}, {"FEAT", "TYPE A"}, false,
         TNetTextEncoding::enc8Bit},
        {"UTF8 ON refused, UTF-8 NLST taken", "220 x\r\n", "211-F\r\n utf8\r\n211 E\r\n",
         {{"OPTS UTF8 ON", "501 no\r\n"}, {"OPTS UTF-8 NLST", "200 ok\r\n"}},
         {"FEAT", "OPTS UTF8 ON", "OPTS UTF-8 NLST", "TYPE A"}, false, TNetTextEncoding::encUTF8},
        {"both refused", "220 x\r\n", "211-F\r\n UTF8\r\n211 E\r\n",
         {{"OPTS UTF8 ON", "501 no\r\n"}, {"OPTS UTF-8 NLST", "501 no\r\n"}},
         {"FEAT", "OPTS UTF8 ON", "OPTS UTF-8 NLST", "TYPE A"}, false, TNetTextEncoding::enc8Bit},
        {"UTF8 ON answered 220", "220 x\r\n", "211-F\r\n UTF8\r\n CLNT\r\n211 E\r\n", {{"OPTS UTF8 ON", "220 ok\r\n"}},
         {"FEAT", "CLNT vorl Updater 1.0", "OPTS UTF8 ON", "TYPE A"}, false, TNetTextEncoding::encUTF8},
        {"Serv-U greeting", "220 Serv-U FTP Server v15 ready\r\n", "500 no\r\n", {}, {"FEAT", "TYPE A"}, true,
         TNetTextEncoding::enc8Bit},
        {"SITE without ZONE", "220 x\r\n", "211-F\r\n SITE PSWD;ZONES\r\n211 E\r\n", {}, {"FEAT", "TYPE A"}, false,
         TNetTextEncoding::enc8Bit},
    };
    for (const Case& c : cases) {
        FtpScript script;
        script.greeting = c.greeting;
        script.replies = c.replies;
        // Set after the copy, so the case's FEAT reply wins over any FEAT entry in replies.
        script.replies["FEAT"] = c.feat;
        ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
        TNetFTP ftp;
        Configure(ftp, server);
        ftp.Connect();
        EXPECT_EQ(ftp.Encoding(), c.encoding) << c.what;
        ftp.Disconnect();
        server.WaitUntilIdle();
        const auto lines = server.Lines();
        // The slice runs from FEAT to the first TYPE A after it, TYPE A included, so nothing
        // beyond the listed lines may be sent between them.
        const auto feat = std::find(lines.begin(), lines.end(), "FEAT");
        const auto type = std::find(feat, lines.end(), "TYPE A");
        ASSERT_NE(type, lines.end()) << c.what;
        EXPECT_EQ(std::vector<std::string>(feat, type + 1), c.between) << c.what;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "SITE ZONE") != lines.end(), c.siteZone) << c.what;
    }
}

TEST_F(FtpScripted, UTF8ControlConnectionSendsUTF8) {
    FtpScript script;
    script.replies["FEAT"] = "211-F\r\n UTF8\r\n211 E\r\n";
    script.replies["OPTS UTF8 ON"] = "200 ok\r\n";
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    // With UTF-8 accepted, each accented letter goes out in its two-byte UTF-8 form.
    ftp.ChangeDir(u"d\u00E9j\u00E0");
    ftp.Disconnect();
    server.WaitUntilIdle();
    const auto lines = server.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CWD d\xC3\xA9j\xC3\xA0"), lines.end());
}

TEST_F(FtpScripted, Reply421AtAnyStepClosesWithoutQuit) {
    // A 421 reply at any step, the greeting included, ends Publish with ENetFTPServiceNotAvailable
    // carrying the reply text, and the client closes without sending QUIT.
    const char* steps[] = {"greeting", "HOST", "USER", "PASS", "FEAT", "TYPE", "SYST", "CWD", "PORT", "STOR"};
    for (const std::string step : steps) {
        FtpScript script;
        if (step == "greeting") script.greeting = "421 Too many users\r\n";
        else script.replies[step] = "421 Too many users\r\n";
        std::vector<std::string> lines;
        EXPECT_EQ(Publish(script, &lines), "ENetFTPServiceNotAvailable: Too many users\r\n") << step;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "QUIT"), lines.end()) << step;
    }
}

TEST_F(FtpScripted, LoginFailuresCarryTheServersWords) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> replies;
        std::string greeting;
        std::string failure;
        bool quit;
    };
    // The quit flag marks cases where the client ends with QUIT: failures after the greeting, but
    // not when the greeting fails or the server has closed. A reply code containing a letter fails
    // on the code alone, with no CRLF in the message.
    const Case cases[] = {
        {"password refused", {{"PASS", "530 Login incorrect.\r\n"}}, "220 x\r\n",
         "ENetReplyRFCError: Login incorrect.\r\n", true},
        {"account asked for", {{"PASS", "332 Need account for login.\r\n"}}, "220 x\r\n",
         "ENetReplyRFCError: Need account for login.\r\n", true},
        {"greeting not 220", {}, "520 go away\r\n", "ENetReplyRFCError: go away\r\n", false},
        {"1xx then not 220", {}, "120 soon\r\n230 odd\r\n", "ENetReplyRFCError: odd\r\n", false},
        {"invalid reply code", {{"USER", "2a1 what\r\n"}}, "220 x\r\n", "ENetException: Reply Code is not valid: 2a1",
         true},
        {"type refused", {{"TYPE", "504 no ASCII\r\n"}}, "220 x\r\n", "ENetReplyRFCError: no ASCII\r\n", true},
        {"server closes at USER", {{"USER", kFtpClose}}, "220 x\r\n",
         "ENetConnClosedGracefully: Connection Closed Gracefully.", false},
    };
    for (const Case& c : cases) {
        FtpScript script;
        script.greeting = c.greeting;
        script.replies = c.replies;
        std::vector<std::string> lines;
        EXPECT_EQ(Publish(script, &lines), c.failure) << c.what;
        EXPECT_EQ(!lines.empty() && lines.back() == "QUIT", c.quit) << c.what;
    }
}

TEST_F(FtpScripted, OneTimePasswordChallengeIsAnswered) {
    struct Case {
        std::string challenge;
        std::string pass;
    };
    // The account's password stands in for the standard's pass phrase; the answers are what its
    // vectors give for "This is a test." and seed "TeSt".
    const Case cases[] = {
        {"331 Response to otp-md4 99 TeSt required.\r\n", "PASS NOTE OUT IBIS SINK NAVE MODE"},
        {"331-Challenge:\r\n331 otp-md5 1 TeSt ext\r\n", "PASS EASE OIL FUM CURE AWRY AVIS"},
        {"331 otp-sha1 0 TeSt\r\n", "PASS MILT VARY MAST OK SEES WENT"},
        {"331 Password required.\r\n", "PASS This is a test."},
    };
    for (const Case& c : cases) {
        FtpScript script;
        script.replies["USER"] = c.challenge;
        ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
        TNetFTP ftp;
        Configure(ftp, server);
        ftp.Password = u"This is a test.";
        ftp.Connect();
        ftp.Disconnect();
        server.WaitUntilIdle();
        // Entries 0 to 2 are HOST, USER and PASS; at() turns a short exchange into a failed test
        // instead of a read past the end.
        EXPECT_EQ(server.Lines().at(2), c.pass) << c.challenge;
    }
}

// A reply that names a one-time-password hash without a valid challenge ends the login: no PASS,
// so the password never goes out in clear, and QUIT, as after any failure past the greeting.
TEST_F(FtpScripted, AMalformedOneTimePasswordChallengeSendsNoPassword) {
    // Each challenge differs from the accepted ones: a larger sequence number, a hash not among
    // those answered, or a seed with a non-ASCII byte.
    for (const std::string challenge : {"331 otp-md5 10000 seed12\r\n", "331 Response to otp-sha256 99 seed12 required.\r\n",
                                        "331 s/key 99 k\xE9y123\r\n"}) {
        FtpScript script;
        script.replies["USER"] = challenge;
        ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
        TNetFTP ftp;
        Configure(ftp, server);
        ftp.Password = u"This is a test.";
        EXPECT_TRUE(FailureOf([&] { ftp.Connect(); }).starts_with("ENetOtpChallengeInvalid: ")) << challenge;
        server.WaitUntilIdle();
        const std::vector<std::string> lines = server.Lines();
        // The three lines are HOST, USER and QUIT, with no PASS line at all.
        ASSERT_EQ(lines.size(), 3u) << challenge;
        EXPECT_TRUE(lines[1].starts_with("USER ")) << challenge;
        EXPECT_EQ(lines[2], "QUIT") << challenge;
    }
}

TEST_F(FtpScripted, WSFTPServerGetsASecondConnectWithoutHost) {
    FtpScript script;
    script.greeting = "220 heron WS_FTP Server 7.7 ready\r\n";
    // HOST closes the connection; after a WS_FTP greeting the client connects again and goes
    // straight to USER, which makes two connections.
    script.replies["HOST"] = kFtpClose;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    ftp.Disconnect();
    server.WaitUntilIdle();
    EXPECT_EQ(server.Connections(), 2);
    const auto lines = server.Lines();
    ASSERT_GE(lines.size(), 2u);
    // HOST comes from the first connection and USER from the second, with nothing between them.
    EXPECT_EQ(lines[0], "HOST [127.0.0.1]");
    EXPECT_EQ(lines[1], "USER heron");

    // The same closing HOST after an ordinary greeting is not retried, and the publish fails.
    FtpScript other = script;
    other.greeting = "220 ordinary\r\n";
    EXPECT_EQ(Publish(other), "ENetConnClosedGracefully: Connection Closed Gracefully.");
}

TEST_F(FtpScripted, DataConnectionFailures) {
    struct Case {
        const char* what;
        FtpScript::Data data;
        std::map<std::string, std::string> replies;
        std::string finalReply;
        std::string failure;
        int refused;
    };
    // refused counts the data connections the client turned away from an address other than the
    // server's. A 226 reply with no data connection is not taken as success: the client waits out
    // ListenTimeout and fails.
    const Case cases[] = {
        {"no data connection, server refuses", FtpScript::Data::None, {}, "425 Can't open data connection.\r\n",
         "ENetReplyRFCError: Can't open data connection.\r\n", 0},
        {"no data connection, server silent", FtpScript::Data::None, {}, "", "ENetReadTimeout: Read timed out.", 0},
        {"no data connection, server says done", FtpScript::Data::None, {}, "226 done\r\n",
         "ENetAcceptTimeout: Accept timed out.", 0},
        {"a stranger first, then the server", FtpScript::Data::FromOtherAddressFirst, {}, "226 done\r\n", "", 1},
        {"only a stranger", FtpScript::Data::OnlyFromOtherAddress, {}, "226 done\r\n",
         "ENetAcceptTimeout: Accept timed out.", 1},
        {"STOR refused", FtpScript::Data::Connect, {{"STOR", "553 Not allowed.\r\n"}}, "226 done\r\n",
         "ENetReplyRFCError: Not allowed.\r\n", 0},
        {"PORT refused", FtpScript::Data::Connect, {{"PORT", "500 Illegal PORT.\r\n"}}, "226 done\r\n",
         "ENetReplyRFCError: Illegal PORT.\r\n", 0},
        {"transfer aborted", FtpScript::Data::Connect, {}, "426 Connection closed; transfer aborted.\r\n",
         "ENetReplyRFCError: Connection closed; transfer aborted.\r\n", 0},
    };
    for (const Case& c : cases) {
        FtpScript script;
        script.data = c.data;
        script.replies = c.replies;
        script.finalReply = c.finalReply;
        EXPECT_EQ(Publish(script), c.failure) << c.what;
        EXPECT_EQ(script.received->refusedConnections, c.refused) << c.what;
        // The received bytes are checked only where the upload should have worked.
        if (c.failure.empty()) {
            EXPECT_EQ(script.received->bytes, "1.0.0.14\r\n") << c.what;
        }
    }
}

TEST_F(FtpScripted, AServerThatStopsReadingTimesTheWriteOut) {
    // 32 << 20 is 32 MiB, so the writes block once the server stops reading.
    WriteSource(std::string(32 << 20, 'x'));  // more than the loopback buffers hold
    FtpScript script;
    script.data = FtpScript::Data::Stall;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    // A short TransferTimeout makes the blocked write fail quickly instead of hanging.
    ftp.TransferTimeout = 300;
    ftp.Connect();
    try {
        ftp.Put(source_);
        FAIL() << "the upload finished into a server that reads nothing";
    } catch (const ENetSocketError& e) {
        EXPECT_EQ(e.Message(), u"Socket Error # 10060\r\nConnection timed out.");
    }
    EXPECT_EQ(ftp.LastCmdResult().Code, 226) << "the final reply is read after the failure";
    ftp.Disconnect();
}

TEST_F(FtpScripted, UploadIsOneWriteSpanOfTheFileSize) {
    std::string bytes;
    // 100000 bytes of i * 7 cut to a char, a size that is not a multiple of 32768.
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7);
    WriteSource(bytes);
    FtpScript script;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    std::vector<std::string> events;
    // A begin from another component, or in another mode, gets a "? " prefix, so it cannot match
    // the expected list.
    ftp.OnWorkBegin = [&](TNetComponent& s, TWorkMode m, std::int64_t n) {
        events.push_back(std::string(&s == &ftp && m == TWorkMode::wmWrite ? "" : "? ") + "begin " + std::to_string(n));
    };
    ftp.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t n) { events.push_back("work " + std::to_string(n)); };
    ftp.OnWorkEnd = [&](TNetComponent&, TWorkMode) { events.push_back("end"); };
    ftp.Connect();
    ftp.Put(source_);
    ftp.Disconnect();
    // Begin carries the file size, 100000. Each work event carries the running total after a
    // 32768-byte piece: 32768, 65536 and 98304, then the last 1696 bytes bring it to 100000.
    EXPECT_EQ(events, (std::vector<std::string>{"begin 100000", "work 32768", "work 65536", "work 98304",
                                                "work 100000", "end"}));
    EXPECT_EQ(script.received->bytes, bytes);
}

TEST_F(FtpScripted, DestinationAppendAndResume) {
    FtpScript script;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    // The name other.txt with append set sends APPE, and 4 sends REST 4 and starts reading at byte
    // 4: skipping "1.0." of the source leaves the six bytes expected below.
    ftp.Put(source_, u"other.txt", true, 4);
    ftp.Disconnect();
    server.WaitUntilIdle();
    const auto lines = server.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "REST 4"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "APPE other.txt"), lines.end());
    EXPECT_EQ(script.received->bytes, "0.14\r\n") << "from byte 4 on";
}

TEST_F(FtpScripted, StateRules) {
    FtpScript script;
    // The reply is keyed by the whole command line, so only this CWD gets the 550.
    script.replies["CWD public_html/missing"] = "550 No such directory.\r\n";
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    try {
        ftp.ChangeDir(u"public_html/missing");
        FAIL() << "CWD into a missing folder succeeded";
    } catch (const ENetReplyRFCError& e) {
        EXPECT_EQ(e.Message(), u"No such directory.\r\n");
        EXPECT_EQ(e.ErrorCode, 550);
    }
    EXPECT_TRUE(ftp.Connected());
    // The refused second Connect drops the open connection, which is why Connected is false after
    // it and the next Connect works.
    try {
        ftp.Connect();
        FAIL() << "a second Connect succeeded";
    } catch (const ENetException& e) {
        EXPECT_EQ(e.Message(), u"Already connected.");
    }
    EXPECT_FALSE(ftp.Connected());
    ftp.Connect();
    EXPECT_TRUE(ftp.Connected());
    ftp.Disconnect();
}

TEST_F(FtpScripted, LocalFileProblemsComeFirst) {
    FtpScript script;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    TNetFTP ftp;
    Configure(ftp, server);
    ftp.Connect();
    try {
        // A missing file fails when it is opened, with its path quoted in the message.
        ftp.Put(prefix_.WindowsPath('c', u"publish\\missing.txt"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(ToUtf8(e.Message()).starts_with("Cannot open file \"" + ToUtf8(prefix_.WindowsPath('c', u"publish\\missing.txt")) + "\". ")) << e.what();
    }
    try {
        // This Put succeeds and sends the only PORT; the next one names a folder, which fails to
        // open with access denied.
        ftp.Put(source_, u"", false, -1);
        ftp.Put(prefix_.WindowsPath('c', u"publish\\"));
        FAIL();
    } catch (const std::exception& e) {
        const std::string denied = AccessDeniedText();
        EXPECT_EQ(ClassName(e) + ": " + e.what(),
                  "EFOpenError: Cannot open file \"" + ToUtf8(prefix_.WindowsPath('c', u"publish\\")) + "\". " + denied);
    }
    ftp.Disconnect();
    server.WaitUntilIdle();
    const auto lines = server.Lines();
    // Exactly one PORT, which shows that neither failing Put got as far as a data command.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("PORT"); }), 1);
}

}  // namespace
