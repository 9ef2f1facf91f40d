/*
 * Checks the Linux side of the platform file calls against what lands on disk in a prefix folder
 * of each test's own. Windows paths given to the calls map into the drive_<letter> and unc folders
 * of the prefix, while relative and host paths are not moved into it. Failures are checked for
 * exception type and exact text, which names the path in Windows form with a Windows-style reason.
 * The last test forks a child so that a file size limit applies to it alone, and the child reports
 * its result through its exit code.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/environment.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own prefix_ from PrefixTest. Tests call prefix_.Drive(letter) before writing
// so that the drive folder exists, since a write into a missing folder fails, as the failure test
// shows.
class Files : public PrefixTest {};

TEST_F(Files, WindowsPathsMapIntoThePrefix) {
    const fs::path root = prefix_.path();
    struct Case { UString in; fs::path out; };
    // The drive letter is lowercased, backslashes become slashes and a doubled backslash collapses
    // to one separator. "C:\" maps to the drive folder itself, a path with one leading backslash
    // lands on drive C, and one with two lands under unc.
    const Case cases[] = {
        {u"C:\\Program Files (x86)\\vorl\\plx\\plx.exe", root / "drive_c/Program Files (x86)/vorl/plx/plx.exe"},
        {u"s:\\Documents", root / "drive_s/Documents"},
        {u"S:\\Documents\\\\update.bat", root / "drive_s/Documents/update.bat"},
        {u"D:/dl/x", root / "drive_d/dl/x"},
        {u"C:\\", root / "drive_c"},
        {u"\\Temp\\a", root / "drive_c/Temp/a"},
        {u"\\\\server\\share\\f", root / "unc/server/share/f"},
        {u"vUpdateVersion.txt", "vUpdateVersion.txt"},
        {u"sub\\file.txt", "sub/file.txt"},
        {u"/usr/bin/env", "/usr/bin/env"},
    };
    // The input is streamed after the check, so a failure names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(platform::MapPath(c.in), c.out) << ToUtf8(c.in);
}

// VORL_PREFIX is unset and XDG_DATA_HOME points at a scratch folder, so Prefix falls back to a
// vorl-updater folder below the data home. The ChangedVariable objects live to the end of the
// test, so both settings hold while Prefix runs.
TEST(Prefix, FallsBackToTheDataFolder) {
    TempPrefix scratch;
    const ChangedVariable noPrefix("VORL_PREFIX", std::nullopt);
    const ChangedVariable dataHome("XDG_DATA_HOME", scratch.path().string());
    EXPECT_EQ(platform::Prefix(), scratch.path() / "vorl-updater");
    EXPECT_TRUE(fs::is_directory(scratch.path() / "vorl-updater")) << "created on first use";
}

TEST_F(Files, ExistsOnlyForFiles) {
    WriteWholeFile(prefix_.Drive('c') / "dir/file.exe", "MZ");
    EXPECT_TRUE(platform::FileExists(u"C:\\dir\\file.exe"));
    EXPECT_FALSE(platform::FileExists(u"C:\\dir")) << "a folder is not a file";
    EXPECT_FALSE(platform::FileExists(u"C:\\dir\\missing.exe"));
    EXPECT_FALSE(platform::FileExists(u""));
}

TEST_F(Files, DeleteRemovesFilesOnly) {
    WriteWholeFile(prefix_.Drive('c') / "dir/file", "x");
    EXPECT_TRUE(platform::DeleteFile(u"C:\\dir\\file"));
    EXPECT_FALSE(fs::exists(prefix_.path() / "drive_c/dir/file"));
    EXPECT_FALSE(platform::DeleteFile(u"C:\\dir\\file")) << "a missing file is only reported";
    // A folder is refused and, as the next check shows, left in place.
    EXPECT_FALSE(platform::DeleteFile(u"C:\\dir"));
    EXPECT_TRUE(fs::is_directory(prefix_.path() / "drive_c/dir"));
}

TEST_F(Files, WriteCreatesOrReplacesWholeContent) {
    prefix_.Drive('d');
    const std::string longer(100000, 'a');
    platform::WriteFileBytes(u"D:\\f.bin", std::as_bytes(std::span(longer)));
    // The second, shorter write must truncate. Writing 100000 bytes and then 3 leaves exactly
    // those 3 bytes, with their inner NUL, and nothing of the first write's tail.
    const std::string shorter = std::string("b\0c", 3);
    platform::WriteFileBytes(u"D:\\f.bin", std::as_bytes(std::span(shorter)));
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/f.bin"), shorter);
    EXPECT_EQ(platform::ReadFileBytes(u"D:\\f.bin").size(), 3u);
}

TEST_F(Files, TextLinesAreAnsiWithCrLfAfterEveryLine) {
    prefix_.Drive('d');
    // Each character becomes one byte of the ANSI code page, and one the code page cannot hold
    // becomes '?'. Every line, the empty last one included, ends in CRLF, which is why the file
    // ends in two.
    platform::WriteTextLines(u"D:\\update.bat",
                             {u"Copy \"D:\\dl\\plx.exe\" \"C:\\x\\plx.exe\" /Y", u"\u00e9\u20ac\u4e2d", u""});
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/update.bat"),
              "Copy \"D:\\dl\\plx.exe\" \"C:\\x\\plx.exe\" /Y\r\n\xE9\x80?\r\n\r\n");
    // An empty list gives an empty file that replaces the earlier content.
    platform::WriteTextLines(u"D:\\update.bat", {});
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/update.bat"), "") << "no byte-order mark, nothing else";
}

TEST_F(Files, FailuresNameThePathAndTheReason) {
    prefix_.Drive('d');
    fs::create_directories(prefix_.path() / "drive_d/folder");
    WriteWholeFile(prefix_.path() / "drive_d/plain.txt", "x");
    struct Case { UString path; UString message; };
    const Case cases[] = {
        {u"D:\\missing\\plx.exe",
         u"Cannot create file \"D:\\missing\\plx.exe\". The system cannot find the path specified."},
        {u"D:\\folder", u"Cannot create file \"D:\\folder\". Access is denied."},
        {u"D:\\plain.txt\\x", u"Cannot create file \"D:\\plain.txt\\x\". The system cannot find the path specified."},
    };
    const std::byte one[1] = {std::byte{1}};
    for (const Case& c : cases) {
        try {
            platform::WriteFileBytes(c.path, one);
            // This is reached only when nothing was thrown. An exception of another type leaves
            // the loop and fails the test.
            ADD_FAILURE() << "wrote " << ToUtf8(c.path);
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    try {
        platform::ReadFileBytes(u"D:\\absent.txt");
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), u"Cannot open file \"D:\\absent.txt\". The system cannot find the file specified.");
    }
}

// Messages name a file by its full path, whatever the path the program was given.
TEST_F(Files, FullPathNamesAsMessagesGiveThem) {
    const fs::path work = prefix_.Drive('d') / "work";
    fs::create_directories(work);
    const fs::path old = fs::current_path();
    struct Case {
        fs::path folder;  // the current folder
        UString in;
        UString out;
    };
    // A relative path is joined to the current folder and shown as a drive path when that folder
    // lies in a drive folder of the prefix. An absolute drive path keeps its doubled backslash. A
    // single leading backslash means drive C. A current folder outside the prefix gives a host
    // path with forward slashes, as does a host path given with backslashes.
    const Case cases[] = {
        {work, u"dl\\plx.exe", u"D:\\work\\dl\\plx.exe"},
        {prefix_.Drive('d'), u"plx.exe", u"D:\\plx.exe"},
        {work, u"D:\\dl\\\\plx.exe", u"D:\\dl\\\\plx.exe"},
        {work, u"\\dl\\plx.exe", u"C:\\dl\\plx.exe"},
        {work, u"\\\\server\\share\\plx.exe", u"\\\\server\\share\\plx.exe"},
        {old, u"dl\\plx.exe", FromUtf8(old.string()) + u"/dl/plx.exe"},
        {work, u"/srv/dl\\plx.exe", u"/srv/dl/plx.exe"},
    };
    for (const Case& c : cases) {
        fs::current_path(c.folder);
        EXPECT_EQ(platform::FullPathName(c.in), c.out) << ToUtf8(c.in) << " in " << c.folder;
    }
    fs::current_path(work);
    try {
        platform::WriteFileBytes(u"missing\\plx.exe", {});
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), u"Cannot create file \"D:\\work\\missing\\plx.exe\". The system cannot find the path specified.");
    }
    // The current folder is process-wide, so it is restored here; otherwise later tests would run
    // inside this test's prefix.
    fs::current_path(old);
}

// A write that fails part of the way (a full disk, a size limit) leaves no file that looks whole.
TEST_F(Files, AWriteThatFailsRemovesTheFile) {
    prefix_.Drive('d');
    WriteWholeFile(prefix_.path() / "drive_d/plx.exe", "an old build");
    const std::string body(200000, 'n');
    const pid_t child = ::fork();
    if (child == 0) {
        platform::PrepareProcess();
        // The soft and hard limit is 64 KiB, well below the 200000-byte body, so the write fails
        // partway.
        const rlimit limit{64 * 1024, 64 * 1024};
        // Exit codes: 3 when the limit was set but nothing threw, 4 when setrlimit failed, 0 for
        // the expected message and 5 for any other.
        int code = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 3 : 4;
        try {
            platform::WriteFileBytes(u"D:\\plx.exe", std::as_bytes(std::span(body)));
        } catch (const EWriteError& e) {
            code = e.Message() == u"Stream write error. File too large." ? 0 : 5;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no failure, 5: another message";
    // The old build is gone as well as the partial new content: the failed write leaves no file at
    // all.
    EXPECT_FALSE(fs::exists(prefix_.path() / "drive_d/plx.exe"));
}

}  // namespace
