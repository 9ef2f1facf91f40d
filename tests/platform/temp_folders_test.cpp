// The sweep of the folders processes keep in the temporary folder, on every system: a folder goes
// once its process has ended, which its lock tells, or once it has gone without a lock for so long
// that no process can still be making it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/temp_files.h"
#include "platform/temp_folders.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class TempFolders : public PrefixTest {
protected:
    ~TempFolders() override {
        held_.clear();
        std::error_code ignored;
        for (const auto& folder : made_) fs::remove_all(folder, ignored);
    }

    // A folder beside this process's own, as a process of the kind given would leave it.
    enum class Left { LockFree, NoLockForLong, NoLockYet, LockHeld };
    fs::path Leave(const std::string& name, Left left) {
        const fs::path folder = fs::path(std::u16string(platform::OwnTempFolder())).parent_path() / name;
        made_.push_back(folder);
        if (left == Left::LockHeld) {
            held_.push_back(platform::temp_folders::MakeLockedFolder(UString(folder.u16string())));
            EXPECT_NE(held_.back(), nullptr) << name;
        }
        fs::create_directories(folder);
        WriteWholeFile(folder / "dl1.tmp", "left behind");
        if (left == Left::LockFree) WriteWholeFile(folder / "lock", "");
        if (left == Left::NoLockForLong)
            fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(2));
        return folder;
    }

    std::vector<fs::path> made_;
    std::vector<std::unique_ptr<platform::temp_folders::FolderLock>> held_;
};

TEST_F(TempFolders, TheSweepTakesTheFoldersOfEndedProcessesOnly) {
    struct Case {
        const char* name;
        Left left;
        bool swept;
    };
    const Case cases[] = {
        {"p0-ended", Left::LockFree, true},
        {"p0-died-making-it", Left::NoLockForLong, true},
        {"p0-making-it", Left::NoLockYet, false},
        {"p0-running", Left::LockHeld, false},
    };
    for (const Case& c : cases) Leave(c.name, c.left);
    const fs::path own = fs::path(std::u16string(platform::OwnTempFolder()));
    platform::RemoveStaleTempFolders();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fs::exists(made_[i] / "dl1.tmp"), !cases[i].swept) << cases[i].name;
    EXPECT_TRUE(fs::exists(own / "lock")) << "the process's own folder is kept";
}

}  // namespace
