/*
 * Tests of platform::TempFile, a file made in the process's own temporary folder and named by
 * Windows paths that platform::MapPath turns into host paths. A file is created, written and read
 * at offsets and resized, then either dropped, when it is gone once the object is destroyed, or
 * placed with MoveTo or CopyTo. MoveTo can return false instead of moving, and the caller then
 * copies. Failures come as exceptions carrying a Windows-worded message, and the first test also
 * checks that no temporary file is left under the prefix.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/paths.h"
#include "platform/temp_files.h"
#include "support/leftovers.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Views a string's characters as the byte span that WriteAt takes.
std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

class TempFiles : public PrefixTest {
protected:
    // The host folder for the process's temporary files, to compare with a file's mapped path.
    fs::path Own() { return platform::MapPath(platform::OwnTempFolder()); }
    // Names of temporary files found anywhere under the prefix; empty when every TempFile has
    // removed its own.
    std::vector<std::string> Leftovers() { return TemporaryFilesIn(prefix_.path()); }
};

TEST_F(TempFiles, AFileIsGoneWhenClosedUnlessMovedIntoPlace) {
    fs::path first;
    {
        platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
        first = platform::MapPath(file.Path());
        EXPECT_EQ(first.parent_path(), Own());
        file.WriteAt(0, Bytes("body"));
        EXPECT_TRUE(fs::exists(first));
    }
    // The TempFile was destroyed at the closing brace, and a file that was never placed does not
    // outlive it.
    EXPECT_FALSE(fs::exists(first));

    const fs::path target = prefix_.Drive('d') / "plx.exe";
    {
        platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
        file.WriteAt(0, Bytes("new build"));
        // The target is longer than the new content, so reading back exactly "new build" shows it
        // was replaced whole rather than written over in place.
        WriteWholeFile(target, "old and longer build");
        ASSERT_TRUE(file.MoveTo(u"D:\\plx.exe"));
    }
    EXPECT_EQ(ReadWholeFile(target), "new build");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(TempFiles, GrowingReadsAsZerosAndShrinkingCuts) {
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    // "secret" cut to 2 bytes keeps "se"; growing it to 5 adds three zero bytes, so the read into
    // the 8-byte buffer returns 5 and the last three '?' stay.
    file.WriteAt(0, Bytes("secret"));
    file.SetSize(2);
    file.SetSize(5);
    std::string back(8, '?');
    EXPECT_EQ(file.ReadAt(0, std::as_writable_bytes(std::span(back))), 5u);
    EXPECT_EQ(back.substr(0, 5), std::string("se\0\0\0", 5));
}

// A size no disk holds fails when it is asked for, with the system's words, and changes nothing
// (nor takes the disk's free space on the way).
TEST_F(TempFiles, ASizeTheDiskCannotHoldFailsAtOnce) {
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    file.WriteAt(0, Bytes("kept"));
    try {
        // 15 shifted left by 40 is 15 TiB.
        file.SetSize(std::int64_t{15} << 40);
        FAIL() << "15 TiB were granted";
    } catch (const EWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + platform::MapPath(file.Path()).string() +
                                             "\". There is not enough space on the disk.");
    }
    // Still the 4 bytes of "kept", so the failed SetSize left the file as it was.
    EXPECT_EQ(fs::file_size(platform::MapPath(file.Path())), 4u);
}

// Where a rename would lose what a write does, the file is not moved: a link stays a link and
// the file it names gets the content by a copy.
TEST_F(TempFiles, ALinkIsWrittenThroughByACopy) {
    const fs::path real = prefix_.Drive('d') / "real.exe";
    WriteWholeFile(real, "old");
    fs::create_symlink(real, prefix_.Drive('d') / "link.exe");
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    file.WriteAt(0, Bytes("through the link"));
    // MoveTo answers false without throwing, and the temporary file stays open for the copy that
    // follows.
    EXPECT_FALSE(file.MoveTo(u"D:\\link.exe"));
    file.CopyTo(u"D:\\link.exe");
    EXPECT_TRUE(fs::is_symlink(prefix_.Drive('d') / "link.exe"));
    EXPECT_EQ(ReadWholeFile(real), "through the link");
}

TEST_F(TempFiles, ACopyOrMoveIntoAMissingFolderSaysWhich) {
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    file.WriteAt(0, Bytes("body"));
    // Both calls name the Windows path they were given, not the host path it maps to.
    const std::string expected = "Cannot create file \"D:\\missing\\plx.exe\". The system cannot find the path specified.";
    try {
        file.MoveTo(u"D:\\missing\\plx.exe");
        FAIL() << "moved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    try {
        file.CopyTo(u"D:\\missing\\plx.exe");
        FAIL() << "copied into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

}  // namespace
