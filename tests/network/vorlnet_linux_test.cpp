// vorlnet where only Linux can put it: under a file-size limit (a full disk's stand-in) and with a
// pseudo-terminal for standard error, so it shows its progress line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/nginx.h"
#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class VorlnetOnLinux : public ::testing::Test {
protected:
    // Runs vorlnet with its output in files; with a terminal, standard error is a pseudo-terminal.
    // fileSizeLimit bounds every file it writes.
    ProgramRun Start(const std::vector<std::string>& args, bool terminal = false, std::uint64_t fileSizeLimit = 0) {
        ProgramOptions options;
        options.terminal = terminal;
        options.fileSizeLimit = fileSizeLimit;
        return RunProgram(VORL_VORLNET_PATH, args, folder_.path(), options);
    }

    std::string Saved() const { return (folder_.path() / "saved.exe").string(); }

    PeerFolder folder_{"vorlnet"};
};

// A file-size limit is a failure like a full disk, with the system's words and no file left.
TEST_F(VorlnetOnLinux, ASizeLimitFailsTheSaveAndLeavesNoFile) {
    NginxPeer nginx;
    nginx.Serve("plx.exe", std::string(200000, 'p'));
    const ProgramRun run = Start({"get", nginx.Url("/plx.exe"), "-o", Saved()}, false, 64 * 1024);
    EXPECT_EQ(run.exitCode, 1) << "-1: ended by a signal";
    EXPECT_EQ(run.err, "Stream write error. File too large.\n");
    EXPECT_FALSE(fs::exists(Saved()));
}

TEST_F(VorlnetOnLinux, ShowsProgressOnATerminal) {
    NginxPeer nginx;
    nginx.Serve("dv.exe", std::string(300000, 'd'));
    const ProgramRun run = Start({"get", nginx.Url("/dv.exe"), "-o", Saved()}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.ends_with("\r300000 of 300000 bytes (100%)\r\n")) << run.err;
}

}  // namespace
