// Whether the installed file holds the downloaded bytes: compared piece by piece, so a difference
// anywhere counts, beyond the first piece and in the last byte too.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FileCompare.h"
#include "base/exception.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Files go on drive D of the test prefix, and each test compares them by their Windows paths.
class FileCompare : public PrefixTest {
protected:
    // The name is widened one char at a time, so only ASCII names give the right path.
    std::u16string Write(const char* name, const std::string& bytes) {
        WriteWholeFile(prefix_.Drive('d') / name, bytes);
        return prefix_.WindowsPath('d', std::u16string(name, name + std::char_traits<char>::length(name)));
    }
};

TEST_F(FileCompare, ADifferenceAnywhereCounts) {
    // lateDifference changes the byte at 2 MiB + 5, and lastByte the one at 3 MiB + 16. Every
    // other byte in all three strings is 'x'.
    const std::string large(3 * 1024 * 1024 + 17, 'x');
    std::string lateDifference = large, lastByte = large;
    lateDifference[2 * 1024 * 1024 + 5] = 'y';
    lastByte.back() = 'z';
    struct Case { const char* name; std::string first, second; bool same; };
    // The four-character literals contain a NUL, so they are built with an explicit length of 4 to
    // keep every byte.
    const Case cases[] = {
        {"empty", "", "", true},
        {"equal", std::string("MZ\0\x1a", 4), std::string("MZ\0\x1a", 4), true},
        {"one longer", "MZ", "MZ!", false},
        {"one empty", "", "M", false},
        {"equal across pieces", large, large, true},
        {"a difference in the third piece", large, lateDifference, false},
        {"the last byte", large, lastByte, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameFileContent(Write("a", c.first), Write("b", c.second)), c.same) << c.name;
}

// A second file that cannot be opened raises EFOpenError instead of comparing as different.
TEST_F(FileCompare, AFileThatCannotBeOpenedRaises) {
    EXPECT_THROW(SameFileContent(Write("a", "MZ"), prefix_.WindowsPath('d', u"missing")), EFOpenError);
}

}  // namespace
