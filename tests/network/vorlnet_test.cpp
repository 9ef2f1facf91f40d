// vorlnet as an administrator runs it: a body saved only when the whole of it came, the
// updater's failure message otherwise, a progress line only on a terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/aiosmtpd.h"
#include "peers/nginx.h"
#include "peers/peer_process.h"
#include "peers/scripted_server.h"
#include "peers/tinyproxy.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Vorlnet : public ::testing::Test {
protected:
    // Runs vorlnet with its output in files; with a terminal, standard error is a pseudo-terminal
    // whose text is returned as err. fileSizeLimit bounds every file it writes.
    RunResult Start(std::vector<std::string> args, bool terminal = false, rlim_t fileSizeLimit = RLIM_INFINITY) {
        args.insert(args.begin(), VORL_VORLNET_PATH);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = folder_.path() / "stdout";
        const fs::path err = folder_.path() / "stderr";
        int master = -1;
        std::string slaveName;
        if (terminal) {
            master = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ADD_FAILURE() << "no pseudo-terminal";
            slaveName = ::ptsname(master);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = terminal ? ::open(slaveName.c_str(), O_RDWR) : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, STDOUT_FILENO);
            ::dup2(e, STDERR_FILENO);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        RunResult run;
        std::string terminalText;
        int status = 0;
        while (::waitpid(pid, &status, terminal ? WNOHANG : 0) == 0) DrainTerminal(master, terminalText);
        DrainTerminal(master, terminalText);
        if (master >= 0) ::close(master);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadWholeFile(out);
        run.err = terminal ? terminalText : ReadWholeFile(err);
        return run;
    }

    static void DrainTerminal(int master, std::string& text) {
        if (master < 0) return;
        pollfd entry{master, POLLIN, 0};
        char block[4096];
        while (::poll(&entry, 1, 10) > 0) {
            const ssize_t n = ::read(master, block, sizeof block);
            if (n <= 0) return;
            text.append(block, static_cast<size_t>(n));
        }
    }

    std::string Saved() const { return (folder_.path() / "saved.exe").string(); }

    PeerFolder folder_{"vorlnet"};
};

TEST_F(Vorlnet, SavesTheBodyToAFileOrWritesItOut) {
    NginxPeer nginx;
    const std::string body(100000, 'p');
    nginx.Serve("plx.exe", body);

    const RunResult toFile = Start({"get", nginx.Url("/plx.exe"), "-o", Saved()});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "") << "no progress line without a terminal";
    EXPECT_TRUE(ReadWholeFile(Saved()) == body);

    const RunResult toOutput = Start({"get", nginx.Url("/plx.exe")});
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_TRUE(toOutput.out == body);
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
        const RunResult run = Start(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.at(1);
        EXPECT_EQ(run.err, c.err) << c.args.at(1);
        EXPECT_FALSE(fs::exists(Saved())) << c.args.at(1);
    }
}

// A file-size limit is a failure like a full disk, with the system's words and no file left.
TEST_F(Vorlnet, ASizeLimitFailsTheSaveAndLeavesNoFile) {
    NginxPeer nginx;
    nginx.Serve("plx.exe", std::string(200000, 'p'));
    const RunResult run = Start({"get", nginx.Url("/plx.exe"), "-o", Saved()}, false, 64 * 1024);
    EXPECT_EQ(run.exitCode, 1) << "-1: ended by a signal";
    EXPECT_EQ(run.err, "Stream write error. File too large.\n");
    EXPECT_FALSE(fs::exists(Saved()));
}

TEST_F(Vorlnet, GoesThroughAProxy) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    nginx.Serve("TKRVersion.txt", "2.1.0.7\r\n");
    const RunResult run = Start({"get", nginx.Url("/TKRVersion.txt"), "--proxy", "127.0.0.1:" + std::to_string(proxy.Port())});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2.1.0.7\r\n");
    EXPECT_NE(proxy.Log().find("Established connection"), std::string::npos);
}

TEST_F(Vorlnet, ShowsProgressOnATerminal) {
    NginxPeer nginx;
    nginx.Serve("dv.exe", std::string(300000, 'd'));
    const RunResult run = Start({"get", nginx.Url("/dv.exe"), "-o", Saved()}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.ends_with("\r300000 of 300000 bytes (100%)\r\n")) << run.err;
}

TEST_F(Vorlnet, MailSendsATestReportThroughTheUpdatersSender) {
    const AiosmtpdPeer server;
    const std::string at = "127.0.0.1:" + std::to_string(server.Port());
    const RunResult sent = Start({"mail", at, "--user", AiosmtpdPeer::kUser, "--password", AiosmtpdPeer::kPassword,
                                  "--to", "admin@vorl.example"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find("235 "), std::string::npos) << sent.out;
    EXPECT_NE(sent.out.find("250 2.0.0 Message accepted for delivery\n"), std::string::npos) << sent.out;
    const auto mails = server.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].envelope.find("to admin@vorl.example"), std::string::npos) << mails[0].envelope;
    EXPECT_NE(mails[0].message.find("Subject: vorlnet: Exception (Bug "), std::string::npos);

    const RunResult refused = Start({"mail", at, "--user", AiosmtpdPeer::kUser, "--password", "wrong", "--to", "a@b"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "5.7.8 Authentication credentials invalid\n");
    EXPECT_EQ(Start({"mail", at, "--user", "u"}).exitCode, 2) << "no recipient";
}

}  // namespace
