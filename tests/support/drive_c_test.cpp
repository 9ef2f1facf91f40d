// Drive C: as the tests lay it out: on Windows it is the real one every test of the run shares, so
// what a test laid out must go again, and nothing that was there before.
#include "support/drive_c.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

TEST(DriveCFiles, RemovesWhatItLaidOutAndKeepsWhatWasThere) {
    const TempPrefix prefix;
    const std::string top = prefix.path().filename().string();  // a name no other run uses
    DriveCFiles earlier(prefix);
    earlier.Write(top + "/kept/old.txt", "old");
    {
        DriveCFiles files(prefix);
        files.Write(top + "/kept/new.txt", "new");
        files.Write(top + "/kept/old.txt", "replaced");
        files.Write(top + "/made/deep/file.txt", "x");
        // A file a script wrote into a folder the test made.
        WriteWholeFile(files.Path(top + "/made/by-script.txt"), "s");
        EXPECT_EQ(ReadWholeFile(files.Path(top + "/made/deep/file.txt")), "x");
    }
    EXPECT_TRUE(fs::exists(earlier.Path(top + "/kept")));
    EXPECT_FALSE(fs::exists(earlier.Path(top + "/kept/new.txt")));
    EXPECT_FALSE(fs::exists(earlier.Path(top + "/kept/old.txt"))) << "a file the test wrote over is the test's";
    EXPECT_FALSE(fs::exists(earlier.Path(top + "/made")));
}

TEST(DriveCFiles, LeavesNothingOfItsOwn) {
    const TempPrefix prefix;
    const std::string top = prefix.path().filename().string();
    fs::path laidOut;
    {
        DriveCFiles files(prefix);
        files.Write(top + "/Start Menu/TKR & PLX/PLX.lnk", "link");
        laidOut = files.Path(top);
        ASSERT_TRUE(fs::exists(laidOut / "Start Menu/TKR & PLX/PLX.lnk"));
    }
    EXPECT_FALSE(fs::exists(laidOut));
}

}  // namespace
