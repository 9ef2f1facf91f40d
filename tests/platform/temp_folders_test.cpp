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

#ifdef _WIN32
#include "platform/win32/wide.h"
#include "platform/win32/windows_api.h"
#endif

namespace fs = std::filesystem;

namespace {

// Moves a folder's last change back in time. std::filesystem cannot do it on Windows, where it
// opens the folder as a file; a folder's handle needs FILE_FLAG_BACKUP_SEMANTICS.
void Backdate(const fs::path& folder, std::chrono::minutes by) {
#ifdef _WIN32
    const platform::win32::UniqueHandle handle(::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(handle) << folder;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER then{};
    then.LowPart = now.dwLowDateTime;
    then.HighPart = now.dwHighDateTime;
    then.QuadPart -= static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::seconds>(by).count()) * 10'000'000ull;
    const FILETIME written{then.LowPart, then.HighPart};
    EXPECT_TRUE(::SetFileTime(handle.get(), nullptr, nullptr, &written)) << folder;
#else
    fs::last_write_time(folder, fs::file_time_type::clock::now() - by);
#endif
}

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
        if (left == Left::NoLockForLong) Backdate(folder, std::chrono::minutes(2));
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
