// The crash reporter end to end: the program's failing commands, the report file, the mail as a
// real server (aiosmtpd) receives it, and the SMTP client against scripted servers for the
// replies no real server gives on demand.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "crashreport/crash_mail.h"
#include "crashreport/crash_options.h"
#include "crashreport/crash_report.h"
#include "crashreport/crash_report_events.h"
#include "crashreport/crash_report_file.h"
#include "network/net_reply.h"
#include "network/net_smtp.h"
#include "peers/aiosmtpd.h"
#include "peers/loopback_port.h"
#include "peers/scripted_server.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "SDIMAIN.h"
#include "support/environment.h"
#include "support/program_run.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace fs = std::filesystem;

namespace {

// For the mails aiosmtpd received.
std::string DecodeBase64(const std::string& text) {
    // Characters outside the alphabet are skipped, so line breaks and '=' padding drop out. Bits
    // gather six at a time, and a byte is emitted each time eight are pending. Two digits give 12
    // bits: one byte out and 4 bits left. A third digit gives 10: a byte out and 2 left. A fourth
    // gives 8: a third byte. So four digits make three bytes.
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const size_t digit = alphabet.find(c);
        if (digit == std::string::npos) continue;
        // Only the low pending bits matter; bits shifted off the top of the unsigned were already
        // emitted.
        value = value << 6 | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(value >> bits & 0xFF);
        }
    }
    return out;
}

// The attachment's bytes: the base64 lines after its part's headers, up to the next boundary.
std::string Attachment(const std::string& message) {
    // Finds only the first attachment. Its body starts after the blank line that ends the part's
    // headers and stops before the CRLF that opens the next boundary line.
    const size_t headers = message.find("Content-Disposition: attachment");
    if (headers == std::string::npos) return {};
    const size_t start = message.find("\r\n\r\n", headers) + 4;
    return DecodeBase64(message.substr(start, message.find("\r\n--", start) - start));
}

std::string Header(const std::string& mail, const std::string& name) {
    // The leading CRLF lets the first header match the same CRLF-name-colon pattern as the rest,
    // and it keeps a name from matching the tail of a longer header name.
    const std::string message = "\r\n" + mail;
    const size_t at = message.find("\r\n" + name + ": ");
    // A visible placeholder instead of empty text, so a missing header reads clearly in a failure
    // message.
    if (at == std::string::npos) return "<no " + name + ">";
    // Skips the CRLF, the name, the colon and the space, which is the name's length plus 4; for
    // Date the value starts 8 past at.
    const size_t start = at + name.size() + 4;
    return message.substr(start, message.find("\r\n", start) - start);
}

class CrashReporter : public PrefixTest {
protected:
    const std::optional<ComputerNamed> name_ = NamedWherePossible("WORKSTATION7");
    ChangedVariable smtpPort_{"VORL_SMTP_PORT"};
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};

    // The download folder is a folder of the test: rest below the drive's folder.
    void Workstation(char drive, std::u16string_view rest) {
        // Writes a registry export into the prefix that gives the download folder as a Windows
        // path on the given drive and a loopback SMTP host.
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=" + RegString(prefix_.WindowsPath(drive, rest)) +
                                   "\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
    }
    // The mail port reaches the program through VORL_SMTP_PORT, not through the settings file.
    void MailTo(std::uint16_t port) { smtpPort_.Set(std::to_string(port)); }

    // The report file's path under a folder of the prefix such as drive_d/dl. FallbackReport maps
    // the reporter's own folder to the corresponding path on this machine.
    fs::path Report(const char* folder) const { return prefix_.path() / folder / ToUtf8(TCrashReportFile::FileName()); }
    fs::path FallbackReport() const {
        return platform::MapPath(TCrashReportFile::FallbackFolder() + u"\\" + TCrashReportFile::FileName());
    }
};

TEST_F(CrashReporter, AFailedCommandIsLoggedAndMailedAndLeavesNoFile) {
    const AiosmtpdPeer server;
    fs::create_directories(prefix_.Drive('d') / "dl");
    Workstation('d', u"dl");
    MailTo(server.Port());
    // Edit3 holds text that no integer parse accepts, so clicking Button7 raises EConvertError
    // inside the form's handler.
    const ScriptRun run = RunUpdaterScript("type Edit3 abc\nclick Button7\ndump\n");
    // The log gets the message alone, with no class name and no second line.
    EXPECT_EQ(run.Log(), std::vector<std::string>{"'abc' is not a valid integer value"});
    // Once the mail is sent, no dialog is shown; "modal" would mark any dialog in the run's
    // output.
    EXPECT_EQ(run.output.find("modal"), std::string::npos) << "no dialog:\n" << run.output;
    const auto mails = server.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].envelope.find("auth PLAIN tkrplx"), std::string::npos) << mails[0].envelope;
    EXPECT_NE(mails[0].envelope.find("to updater-bugs@vorl.example"), std::string::npos);
    const std::string& mail = mails[0].message;
    // The subject must be the program's file name (its extension escaped for the regex), then the
    // class, an eight-digit upper-case hex bug id and the program's version.
    EXPECT_TRUE(std::regex_match(Header(mail, "Subject"), std::regex("vorl_tests" + std::regex_replace(kProgramExtension, std::regex("\\."), "\\.") +
                                                                      ": EConvertError \\(Bug [0-9A-F]{8}; v1\\.0\\.0\\.14\\)")))
        << Header(mail, "Subject");
    EXPECT_NE(Header(mail, "Date"), "<no Date>");
    EXPECT_NE(Header(mail, "Message-ID"), "<no Message-ID>");
    const size_t body = mail.find("quoted-printable\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    // 20 skips the marker "quoted-printable" (16) and the blank line after it (4). 36 is the
    // 34-character message plus its CRLF.
    EXPECT_EQ(mail.substr(body + 20, 36), "'abc' is not a valid integer value\r\n");
    const std::string report = Attachment(mail);
    EXPECT_NE(report.find("Class         : EConvertError\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("TSDIAppForm::Button7Click"), std::string::npos) << "the call stack names the handler";
    // The report file is deleted once the mail has been accepted.
    EXPECT_FALSE(fs::exists(Report("drive_d/dl"))) << "deleted once sent";
}

// The download folders made for a report go with it once it is sent, the innermost first, so
// that none of them is left behind; the drive's own folder stays.
TEST_F(CrashReporter, ASentReportTakesTheFoldersMadeForItAway) {
    const AiosmtpdPeer server;
    // Neither folder exists before the run; the reporter makes both, the inner one with a space in
    // its name, in order to write the report.
    Workstation('d', u"made\\for the report");
    MailTo(server.Port());
    RunUpdaterScript("type Edit3 abc\nclick Button7\n");
    ASSERT_EQ(server.Mails(1).size(), 1u);
    EXPECT_FALSE(fs::exists(prefix_.Drive('d') / "made" / "for the report")) << "the inner folder is left";
    EXPECT_FALSE(fs::exists(prefix_.Drive('d') / "made")) << "the outer folder is left";
    // The drive's folder must survive the cleanup that removes the folders made for the report.
    EXPECT_TRUE(fs::is_directory(prefix_.Drive('d')));
}

// The update server answers the version and then resets the download: the socket error's two
// lines in the log, and its class in the mail. Linux only: the component is installed in the
// prefix's drive C:, and wine closes the server's socket in order where Windows would reset it.
#ifndef _WIN32
TEST_F(CrashReporter, ASocketErrorInAnUpdateIsLoggedOnTwoLinesAndMailed) {
    const AiosmtpdPeer mailServer;
    int connections = 0;  // on the server's thread only
    ScriptedServer updateServer([&connections](ScriptedConnection& connection) {
        // The first connection answers the version check and closes normally. Any later connection
        // is the download, which is reset.
        if (++connections == 1) {
            connection.ReadRequest();
            connection.Send(OkResponse("1.0.0.15", "Connection: close\r\n"));
            // Close returns void, so returning its call simply ends this connection's script.
            return connection.Close();
        }
        // The request still unread: the close is a reset.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection.CloseUnread();
    });
    updateUrl_.Set(ToUtf8(updateServer.Url("/dmdocuments/tkrplxupdate/")));
    WriteWholeFile(prefix_.Drive('c') / "Program Files (x86)/vorl/plx/plx.exe", "an old build");
    fs::create_directories(prefix_.Drive('d') / "dl");
    Workstation('d', u"dl");
    MailTo(mailServer.Port());
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    updateUrl_.Set(std::nullopt);
    // The socket error's message holds a line break, so it takes two lines in the log.
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"Build 1.0.0.15 available", "Downloading plx.exe",
                                                   "Socket Error # 10054", "Connection reset by peer."}));
    EXPECT_EQ(run.output.find("modal"), std::string::npos) << run.output;
    const auto mails = mailServer.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    // The class in the subject is the network error's, not the conversion error's.
    EXPECT_NE(Header(mails[0].message, "Subject").find(": ENetSocketError (Bug "), std::string::npos);
    // A message's second line is indented by 16 spaces, the width of "Message       : ", so it
    // lines up under the first line's value.
    EXPECT_NE(Attachment(mails[0].message).find("Message       : Socket Error # 10054\r\n                Connection reset by peer.\r\n"),
              std::string::npos) << Attachment(mails[0].message);
    EXPECT_FALSE(fs::exists(Report("drive_d/dl")));
}
#endif

// Nothing listens on the free port, so each send is refused. Each failure then shows its own error
// box, which the preceding "answer OK" dismisses.
TEST_F(CrashReporter, TwoFailuresWithTheMailServerDown) {
    fs::create_directories(prefix_.Drive('d') / "dl");
    Workstation('d', u"dl");
    MailTo(FreeLoopbackPort());
    const ScriptRun run = RunUpdaterScript(
        "answer OK\ntype Edit3 abc\nclick Button7\nanswer OK\ntype Edit3 xyz\nclick Button7\ndump\n");
    // The box the failed send produces: its title, the two lines of the socket error and a single
    // OK button.
    const std::string box = "modal Error\nmodal-text Socket Error # 10061\nmodal-text Connection refused.\nmodal-button OK\n";
    const size_t first = run.output.find(box);
    ASSERT_NE(first, std::string::npos) << run.output;
    // Searching again from just after the first box proves that a second, separate box was shown.
    EXPECT_NE(run.output.find(box, first + 1), std::string::npos) << "one box per exception";
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"'abc' is not a valid integer value", "'xyz' is not a valid integer value"}));
    // The unsent report stays in the download folder, and each new report replaces the file, so
    // only the second failure is left in it.
    const std::string file = ReadWholeFile(Report("drive_d/dl"));
    EXPECT_NE(file.find("'xyz'"), std::string::npos);
    EXPECT_EQ(file.find("'abc'"), std::string::npos) << "only the latest report";
    // The Sent line records why the mail failed, using the first line of the socket error.
    EXPECT_NE(file.find("Sent          : no: Socket Error # 10061\r\n"), std::string::npos) << file;
    EXPECT_NE(run.output.find("clipboard vorl Updater error report"), std::string::npos);
    EXPECT_NE(run.output.find("'xyz' is not a valid integer value"), run.output.rfind("clipboard"));
}

TEST_F(CrashReporter, SaveMovesTheReportFolder) {
    fs::create_directories(prefix_.Drive('d') / "dl");
    Workstation('d', u"dl");
    MailTo(FreeLoopbackPort());
    // The folder typed into Edit1 is saved by the same Button7 click that fails on Edit3, and the
    // report follows the new folder.
    RunUpdaterScript("answer OK\ntype Edit1 " + ToUtf8(prefix_.WindowsPath('e', u"new")) + "\ntype Edit3 abc\nclick Button7\n");
    EXPECT_TRUE(fs::exists(Report("drive_e/new"))) << "the folder is made for it";
    EXPECT_FALSE(fs::exists(Report("drive_d/dl")));
}

// Root may write anywhere, so the folder that cannot be written is one below a file.
TEST_F(CrashReporter, AnUnwritableDownloadFolderFallsBackToTheReportersOwn) {
    // A plain file named "file" makes file\dl impossible to create, whatever rights the user has.
    WriteWholeFile(prefix_.Drive('d') / "file", "x");
    Workstation('d', u"file\\dl");
    MailTo(FreeLoopbackPort());
    RunUpdaterScript("answer OK\ntype Edit3 abc\nclick Button7\n");
    // The report lands in the reporter's own folder instead of the download folder.
    EXPECT_NE(ReadWholeFile(FallbackReport()).find("'abc' is not a valid integer value"), std::string::npos);
}

// A file where the reporter's own folder ("vorl Updater" in the user's application data) would be
// made, for as long as the object lives. On Windows that is the real user's folder: whatever was
// there is kept aside and put back.
class FallbackFolderBlocked {
public:
    // blocked_ is the parent of the reporter's own folder. A file at that path means the folder
    // cannot be made beneath it.
    FallbackFolderBlocked()
        : blocked_(fs::path(platform::MapPath(TCrashReportFile::FallbackFolder())).parent_path()), aside_(blocked_) {
        aside_ += ".kept-aside-by-test";
        // Whatever already exists there is moved aside before the file takes its place.
        if (fs::exists(blocked_)) fs::rename(blocked_, aside_);
        // The parent must exist before the blocking file can be written into it.
        fs::create_directories(blocked_.parent_path());
        WriteWholeFile(blocked_, "not a folder");
    }
    // The error_code overloads keep the destructor from throwing. The file is removed first,
    // because the kept folder can only be renamed back once the name is free.
    ~FallbackFolderBlocked() {
        std::error_code ignored;
        fs::remove(blocked_, ignored);
        if (fs::exists(aside_, ignored)) fs::rename(aside_, blocked_, ignored);
    }
    // Not copyable: two copies would each try to remove the file and restore the same folder.
    FallbackFolderBlocked(const FallbackFolderBlocked&) = delete;
    FallbackFolderBlocked& operator=(const FallbackFolderBlocked&) = delete;

private:
    fs::path blocked_;
    fs::path aside_;
};

// Both the download folder and the fallback folder fail, yet the mail still goes out and the
// report reaches the clipboard. In the run's output the clipboard text shows its CRLF escaped.
TEST_F(CrashReporter, AReportThatNoFolderTakesIsStillSentAndOnTheClipboard) {
    const AiosmtpdPeer server;
    WriteWholeFile(prefix_.Drive('d') / "file", "x");
    const FallbackFolderBlocked blocked;
    Workstation('d', u"file\\dl");
    MailTo(server.Port());
    const ScriptRun run = RunUpdaterScript("type Edit3 abc\nclick Button7\ndump\n");
    EXPECT_EQ(run.output.find("modal"), std::string::npos) << run.output;
    EXPECT_EQ(server.Mails(1).size(), 1u);
    EXPECT_NE(run.output.find("\nclipboard vorl Updater error report\\r\\n"), std::string::npos) << run.output;
}

// The refusal comes before the program starts, so nothing is sent; the host is a documentation
// address that is never routed.
TEST_F(CrashReporter, TheTestSupportRefusesAPrefixThatMailsOffThisMachine) {
    // The test support reads the SMTP host before starting the program and exits with code 2 when
    // the host is not loopback.
    WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                           "\"SMTPHost\"=\"192.0.2.10\"\r\n");
    const ScriptRun run = RunUpdaterScript("type Edit3 abc\nclick Button7\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "refused: the prefix mails crash reports to 192.0.2.10, which is not loopback\n");
}

TEST_F(CrashReporter, AFailedStartUpShowsTheClassicDialogAndSendsNothing) {
    const AiosmtpdPeer server;
    // A DWORD where a string is expected makes start-up fail while reading the settings. That
    // happens before any sender is configured, so the classic dialog shows and the report goes to
    // the fallback folder unsent.
    WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                           "\"SMTPHost\"=\"127.0.0.1\"\r\n\"DownLoadDir\"=dword:00000001\r\n");
    MailTo(server.Port());
    const ScriptRun run = RunUpdaterScript("dump\n");
    EXPECT_NE(run.output.find("modal vorl Updater\nmodal-text vorl Updater has met a problem it could not handle:\n"
                              "modal-text \nmodal-text Invalid data type for 'DownLoadDir'\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(ReadWholeFile(FallbackReport()).find("Sent          : no: no sender is configured"), std::string::npos);
    EXPECT_TRUE(server.Mails(0).empty());
}

TEST_F(CrashReporter, AnExceptionInTheHookGetsThePlainMessageBox) {
    Workstation('d', u"dl");
    ScriptHooks hooks;
    hooks.prepare = [](TSDIAppForm& form) {
        // A second events object whose hook throws while the report is being handled. The
        // expectations show the first handler had already logged the message, and the hook's own
        // exception gets a plain box.
        form.Make<TCrashReportEvents>(u"Failing").OnExceptionNotify = [](const TCrashExceptionInfo&, bool&, bool&) {
            throw Exception(u"hook failed");
        };
    };
    const ScriptRun run = RunUpdaterScript("answer OK\ntype Edit3 abc\nclick Button7\ndump\n", hooks);
    EXPECT_NE(run.output.find("modal-text hook failed\nmodal-button OK\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.Log(), std::vector<std::string>{"'abc' is not a valid integer value"}) << "the first handler ran";
}

// The SMTP client against servers that misbehave on purpose.
class SmtpEdges : public PrefixTest {
protected:
    static TCrashReport Report(const UString& message) {
        TCrashReport report = BuildCrashReport(TCrashExceptionInfo(Exception(message)), CurrentCrashReportOptions());
        return report;
    }
    // Fixed loopback settings with a 500 ms read timeout, so a silent server fails the send
    // quickly.
    static TCrashMailSettings To(std::uint16_t port) {
        TCrashMailSettings settings;
        settings.Host = u"127.0.0.1";
        settings.Port = port;
        settings.Login = u"tkrplx";
        settings.Password = u"Kstone58";
        settings.From = u"from@vorl.example";
        settings.To = u"to@vorl.example";
        settings.ReadTimeout = 500;
        return settings;
    }
    // Returns the message of the exception that ended the send, or <sent> when none was thrown.
    static UString FailureOf(std::uint16_t port, const UString& message = u"x") {
        try {
            SendCrashMail(Report(message), To(port));
        } catch (const Exception& e) {
            return e.Message();
        }
        return u"<sent>";
    }
};

TEST_F(SmtpEdges, RefusedLoginGreetingAndSilence) {
    struct Case {
        const char* what;
        ScriptedServer::Script script;
        UString failure;
    };
    const Case cases[] = {
        {"535 to the login",
         [](ScriptedConnection& c) {
             c.Send("220 hi\r\n");
             // Each ReadLine waits up to 2000 ms for the client's next command before the scripted
             // reply is sent.
             c.ReadLine(2000);
             c.Send("250-hi\r\n250 AUTH LOGIN\r\n");
             c.ReadLine(2000);
             c.Send("334 VXNlcm5hbWU6\r\n");
             c.ReadLine(2000);
             c.Send("334 UGFzc3dvcmQ6\r\n");
             c.ReadLine(2000);
             c.Send("535 5.7.8 Authentication credentials invalid\r\n");
             c.ReadLine(2000);
         },
         u"5.7.8 Authentication credentials invalid\r\n"},
        {"421 at the greeting", [](ScriptedConnection& c) { c.Send("421 4.3.2 Service not available\r\n"); },
         u"4.3.2 Service not available\r\n"},
        {"no greeting at all", [](ScriptedConnection& c) { c.ReadLine(3000); }, u"Read timed out."},
    };
    for (const Case& c : cases) {
        const ScriptedServer server(c.script, ScriptedServer::LineProtocol);
        EXPECT_EQ(FailureOf(server.Port()), c.failure) << c.what;
    }
}

// An SMTP server that answers by verb, with an ordinary session's replies unless told otherwise;
// finalReply answers the message itself.
ScriptedServer::Script SmtpReplies(std::map<std::string, std::string> replies, std::string finalReply = "250 2.0.0 ok\r\n") {
    // replies and finalReply are captured by value because the script runs on the server's thread
    // after this function has returned.
    return [replies, finalReply](ScriptedConnection& c) {
        c.Send("220 scripted ESMTP\r\n");
        // Serves commands until the client is silent for 5 s or sends QUIT.
        while (const auto line = c.ReadLine(5000)) {
            const std::string verb = line->substr(0, line->find(' '));
            static const std::map<std::string, std::string> defaults = {
                {"EHLO", "250-scripted\r\n250 AUTH PLAIN LOGIN\r\n"}, {"AUTH", "235 2.7.0 ok\r\n"},
                {"MAIL", "250 2.1.0 ok\r\n"}, {"RCPT", "250 2.1.5 ok\r\n"}, {"DATA", "354 go ahead\r\n"},
                {"QUIT", "221 2.0.0 bye\r\n"}};
            const auto own = replies.find(verb);
            const std::string reply = own != replies.end() ? own->second : defaults.at(verb);
            c.Send(reply);
            // The message follows only after a 354. Its lines are read up to the lone dot, and
            // then finalReply answers the message itself.
            if (verb == "DATA" && reply.starts_with("354")) {
                while (const auto data = c.ReadLine(5000))
                    if (*data == ".") break;
                c.Send(finalReply);
            }
            if (verb == "QUIT") return;
        }
    };
}

// RFC 5321 4.1.1.10: a session ends with QUIT even after the server refused a step, or this side
// refused to send one; not after 421, which closes the session.
TEST_F(SmtpEdges, ARefusedStepEndsWithQuit) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> replies;
        std::string finalReply;
        UString to;
        UString failure;
        bool quit;
    };
    const UString to = u"to@vorl.example";
    const Case cases[] = {
        {"535 to the login", {{"AUTH", "535 5.7.8 Authentication credentials invalid\r\n"}}, "", to,
         u"5.7.8 Authentication credentials invalid\r\n", true},
        {"550 to the recipient", {{"RCPT", "550 5.1.1 No such user\r\n"}}, "", to, u"5.1.1 No such user\r\n", true},
        {"554 to DATA", {{"DATA", "554 5.5.1 No valid recipients\r\n"}}, "", to, u"5.5.1 No valid recipients\r\n", true},
        {"554 to the message", {}, "554 5.6.0 Message rejected\r\n", to, u"5.6.0 Message rejected\r\n", true},
        {"a recipient that would add another", {}, "", u"a@b>\r\nRCPT TO:<c@d",
         u"The argument of the RCPT command contains control characters; it was not sent.", true},
        {"421 to MAIL", {{"MAIL", "421 4.3.2 Shutting down\r\n"}}, "", to, u"4.3.2 Shutting down\r\n", false},
    };
    for (const Case& c : cases) {
        // An empty finalReply in a case stands for the ordinary 250 acceptance.
        const ScriptedServer server(SmtpReplies(c.replies, c.finalReply.empty() ? "250 2.0.0 ok\r\n" : c.finalReply), ScriptedServer::LineProtocol);
        TCrashMailSettings settings = To(server.Port());
        // The recipient case carries a CRLF that would smuggle a second RCPT. The client refuses
        // to send the command but still ends the session with QUIT.
        settings.To = c.to;
        UString failure = u"<sent>";
        try {
            SendCrashMail(Report(u"x"), settings);
        } catch (const Exception& e) {
            failure = e.Message();
        }
        EXPECT_EQ(failure, c.failure) << c.what;
        // Waits for the server's thread, so Lines holds the whole session including any final
        // QUIT.
        server.WaitUntilIdle();
        const std::vector<std::string> lines = server.Lines();
        // quit is true for every case except 421, after which the client closes without QUIT.
        EXPECT_EQ(!lines.empty() && lines.back() == "QUIT", c.quit) << c.what;
        // No line may start with the smuggled recipient, whichever case ran.
        for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("RCPT TO:<c@d")) << c.what;
    }
}

// A server that takes DATA and then stops reading: a report larger than the sockets' buffers
// (loopback's take some 4 MiB; a message of 4 MiB makes a mail of 10) ends with the write's time
// limit instead of holding the user for good.
TEST_F(SmtpEdges, AServerThatStopsReadingEndsTheTransferInTime) {
    std::atomic<bool> done{false};
    const ScriptedServer server([&done](ScriptedConnection& c) {
        c.Send("220 scripted ESMTP\r\n");
        // Answers EHLO, MAIL, RCPT and DATA in turn, giving up if the client goes silent for 5 s.
        for (const char* reply : {"250 scripted\r\n", "250 2.1.0 ok\r\n", "250 2.1.5 ok\r\n", "354 go ahead\r\n"}) {
            if (!c.ReadLine(5000)) return;
            c.Send(reply);
        }
        // Then stays connected without reading until done or about 60 s, so the client's writes
        // fill the buffers and block.
        for (int waited = 0; !done && waited < 60000; waited += 20) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }, ScriptedServer::LineProtocol);
    TCrashMailSettings settings = To(server.Port());
    settings.TransferTimeout = 300;
    UString failure = u"<sent>";
    try {
        // 4 << 20 is 4 MiB of one character, well over what the loopback buffers take.
        SendCrashMail(Report(UString(4 << 20, u'r')), settings);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    // Releases the server's thread, which would otherwise keep polling for up to 60 s.
    done = true;
    // The write's time limit surfaces as the timeout socket error with its two-line message.
    EXPECT_EQ(failure, u"Socket Error # 10060\r\nConnection timed out.");
}

TEST_F(SmtpEdges, ALineStartingWithADotIsStuffedOnTheWireAndIntactAtTheServer) {
    const AiosmtpdPeer server;
    // The report message starts with a dot, which SMTP would read as a terminator if it were not
    // stuffed.
    ASSERT_EQ(FailureOf(server.Port(), u".hidden line\r\nnext"), u"<sent>");
    const auto mails = server.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].message.find("\r\n.hidden line\r\nnext\r\n"), std::string::npos) << mails[0].message;
    // DotStuff adds one dot to each line that starts with a dot and appends the terminating dot
    // line, so "..c" becomes "...c".
    EXPECT_EQ(DotStuff("a\r\n.b\r\n..c\r\n"), "a\r\n..b\r\n...c\r\n.\r\n");
}

}  // namespace
