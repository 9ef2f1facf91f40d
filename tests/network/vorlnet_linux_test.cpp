// vorlnet where only Linux can put it: under a file-size limit (a full disk's stand-in) and with a
// pseudo-terminal for standard error, so it shows its progress line.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/nginx.h"
#include "peers/peer_folder.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class VorlnetOnLinux : public ::testing::Test {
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

// A file-size limit is a failure like a full disk, with the system's words and no file left.
TEST_F(VorlnetOnLinux, ASizeLimitFailsTheSaveAndLeavesNoFile) {
    NginxPeer nginx;
    nginx.Serve("plx.exe", std::string(200000, 'p'));
    const RunResult run = Start({"get", nginx.Url("/plx.exe"), "-o", Saved()}, false, 64 * 1024);
    EXPECT_EQ(run.exitCode, 1) << "-1: ended by a signal";
    EXPECT_EQ(run.err, "Stream write error. File too large.\n");
    EXPECT_FALSE(fs::exists(Saved()));
}

TEST_F(VorlnetOnLinux, ShowsProgressOnATerminal) {
    NginxPeer nginx;
    nginx.Serve("dv.exe", std::string(300000, 'd'));
    const RunResult run = Start({"get", nginx.Url("/dv.exe"), "-o", Saved()}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.ends_with("\r300000 of 300000 bytes (100%)\r\n")) << run.err;
}

}  // namespace
