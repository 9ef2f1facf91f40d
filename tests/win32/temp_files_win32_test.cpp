// The process's temporary files on the real system: where they live, that they go when closed
// unless moved into place, and that a folder left by an ended process is swept while a living
// one's is kept.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/temp_files.h"
#include "support/temp_prefix.h"

#include "platform/win32/windows_api.h"

namespace fs = std::filesystem;

namespace {

std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

fs::path PathOf(const UString& path) { return fs::path(std::u16string(path)); }

UString Windows(const fs::path& path) { return UString(path.u16string()); }

class TempFilesWin32 : public PrefixTest {
protected:
    fs::path Target(const char* name) { return prefix_.path() / name; }
};

TEST_F(TempFilesWin32, AFileGoesWhenClosedUnlessMovedOverTheTarget) {
    const fs::path own = PathOf(platform::OwnTempFolder());
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    EXPECT_EQ(own.wstring().rfind(temp, 0), 0u) << own.string() << " lies in the system's folder for temporary files";

    fs::path first;
    {
        platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
        first = PathOf(file.Path());
        EXPECT_TRUE(fs::equivalent(first.parent_path(), own));
        file.WriteAt(0, Bytes("body"));
    }
    EXPECT_FALSE(fs::exists(first));

    WriteWholeFile(Target("plx.exe"), "old and longer build");
    fs::path moved;
    {
        platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
        moved = PathOf(file.Path());
        file.WriteAt(0, Bytes("new build"));
        ASSERT_TRUE(file.MoveTo(Windows(Target("plx.exe"))));
        file.WriteAt(9, Bytes("!"));  // still open, now as the target
    }
    EXPECT_EQ(ReadWholeFile(Target("plx.exe")), "new build!") << "not deleted at its new name on close";
    EXPECT_FALSE(fs::exists(moved));
}

// SetEndOfFile cuts and grows with zeros; the copy is what the file holds, and the file stays open.
TEST_F(TempFilesWin32, SizeCopyAndReadBack) {
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    file.WriteAt(0, Bytes("secret"));
    file.SetSize(3);
    file.SetSize(4);
    file.CopyTo(Windows(Target("copy.bin")));
    EXPECT_EQ(ReadWholeFile(Target("copy.bin")), std::string("sec\0", 4));
    file.WriteAt(4, Bytes("+"));
    std::string back(8, '?');
    EXPECT_EQ(file.ReadAt(3, std::as_writable_bytes(std::span(back))), 2u);
    EXPECT_EQ(back.substr(0, 2), std::string("\0+", 2));

    EXPECT_THROW(file.CopyTo(Windows(prefix_.path() / "missing" / "copy.bin")), EFCreateError);
    EXPECT_THROW(file.SetSize(std::int64_t{1} << 60), EWriteError) << "no disk holds an exbibyte";
}

// A folder whose lock nobody holds belongs to an ended process; the process's own is locked.
TEST_F(TempFilesWin32, TheSweepTakesOnlyFoldersOfEndedProcesses) {
    const fs::path own = PathOf(platform::OwnTempFolder());
    const fs::path ended = own.parent_path() / "p0-ended";
    fs::create_directories(ended);
    WriteWholeFile(ended / "lock", "");
    WriteWholeFile(ended / "dl1.tmp", "left behind");
    const HANDLE lock = ::CreateFileW((own / "lock").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(lock, INVALID_HANDLE_VALUE) << "the own folder's lock is held without sharing";
    if (lock != INVALID_HANDLE_VALUE) ::CloseHandle(lock);

    platform::RemoveStaleTempFolders();
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(own / "lock"));
}

}  // namespace
