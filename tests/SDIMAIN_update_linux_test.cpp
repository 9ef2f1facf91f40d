// The update cases only Linux can set up: a file-size limit on the process stands in for a disk
// that takes no more; a download whose name leads to a device leaves no file behind its save.
#include <sys/resource.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "SDIMAIN_update_fixture.h"
#include "platform/process.h"
#include "support/held_file.h"
#include "support/script_run.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Holds the process's file-size limit while it lives; the program ignores the signal the limit
// would otherwise end it with, as its entry does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        platform::PrepareProcess();
        ::getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(Update, ASaveThatFailsLeavesNoPartialFile) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", "MZ" + std::string(200000, 'p'));
    ScriptRun run;
    {
        const FileSizeLimit limit(64 * 1024);
        run = RunUpdaterScript("click Button1\ndump\n");
    }
    const Lines log = run.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Saving to file...");
    EXPECT_EQ(log.back(), "Stream write error. File too large.");
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available");
    EXPECT_FALSE(fs::exists(Downloads() / "plx.exe")) << "no partial download";
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.14", "plx.exe"));
}

// The save goes through a link to /dev/null that the download folder, held unchanged, keeps in
// place: the save succeeds, yet no file is there to hand over, and the install stops before the
// helper is started.
TEST_F(Update, ASaveThatLeavesNoFileStopsTheInstall) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    fs::create_symlink("/dev/null", Downloads() / "plx.exe");
    ScriptRun run;
    {
        const HeldFile held(Downloads(), prefix_);
        if (!held.Refused().empty()) GTEST_SKIP() << held.Refused();
        run = RunUpdaterScript("click Button1\ndump\n");
    }
    const Lines log = run.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "plx.exe saved...");
    EXPECT_EQ(log.back(), "plx.exe was not saved: there is no file \"D:\\\\Downloads\\\\plx.exe\" after writing it.");
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available");
    EXPECT_EQ(run.Field("Button1", "enabled"), "0");
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << "nothing is run elevated";
    EXPECT_TRUE(ReadWholeFile(Installed("plx/plx.exe")) == DemoFile("1.0.0.14", "plx.exe"));
}

}  // namespace
