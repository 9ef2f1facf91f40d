#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "VersionInfo.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

UString Fixture(const char* name) { return FromUtf8((fs::path(VORL_FIXTURES_DIR) / name).string()); }

TEST(ReadVersionInfo, BuildStringOfEachKindOfFile) {
    struct Case { const char* file; UString build; };
    const Case cases[] = {
        {"au_english.dll", u"1.0.0.14"},
        {"pe32plus.dll", u"2.0.0.1"},
        {"trailing_blank.dll", u"1.0.0.15 "},   // trimming is the callers' business
        {"us_english.dll", u""},                // strings only under another table
        {"empty_version.dll", u""},
        {"other_resource.dll", u""},
        {"no_resources.dll", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadVersionInfo(kVersionKeys, Fixture(c.file)), c.build) << c.file;
}

TEST(ReadVersionInfo, TheUpdaterReadsItsOwnBuild) {
    EXPECT_EQ(ReadVersionInfo(kVersionKeys, FromUtf8(VORL_UPDATER_PATH)), u"1.0.0.14");
}

TEST(ReadVersionInfo, TheResultIsTheThirdKeysValue) {
    EXPECT_EQ(ReadVersionInfo({u"FileVersion", u"ProductVersion", u"CompanyName"}, Fixture("au_english.dll")),
              ReadVersionInfo({u"x", u"y", u"CompanyName"}, Fixture("au_english.dll")));
    EXPECT_NE(ReadVersionInfo({u"x", u"y", u"CompanyName"}, Fixture("au_english.dll")), u"");
    EXPECT_EQ(ReadVersionInfo({u"FileVersion", u"ProductVersion"}, Fixture("au_english.dll")), u"");
    EXPECT_EQ(ReadVersionInfo({u"CompanyName", u"ProductName", u"FILEVERSION"}, Fixture("au_english.dll")),
              u"1.0.0.14");
}

#ifndef _WIN32
// The stand-ins' drive folders; on Windows the paths are the system's own.
class ReadVersionInfoPaths : public PrefixTest {};

TEST_F(ReadVersionInfoPaths, FoldersMissingFilesAndWindowsPaths) {
    fs::create_directories(prefix_.Drive('c') / "Program Files (x86)/vorl/plx/plx.exe");  // a folder
    fs::copy_file(fs::path(VORL_FIXTURES_DIR) / "au_english.dll", prefix_.Drive('c') / "Program Files (x86)/vorl/tkr.exe");
    EXPECT_EQ(ReadVersionInfo(kVersionKeys, u"C:\\Program Files (x86)\\vorl\\plx\\plx.exe"), u"");
    EXPECT_EQ(ReadVersionInfo(kVersionKeys, u"C:\\Program Files (x86)\\vorl\\plx\\none.exe"), u"");
    EXPECT_EQ(ReadVersionInfo(kVersionKeys, u"C:\\Program Files (x86)\\vorl\\tkr.exe"), u"1.0.0.14");
}

// Where a UTF-16 text first occurs in a file image.
std::size_t Find16(const std::string& image, std::u16string_view text) {
    std::string pattern;
    for (const char16_t c : text) pattern += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    const std::size_t at = image.find(pattern);
    EXPECT_NE(at, std::string::npos) << ToUtf8(text);
    return at;
}

void Put16(std::string& image, std::size_t at, std::uint16_t value) {
    image.at(at) = static_cast<char>(value & 0xFF);
    image.at(at + 1) = static_cast<char>(value >> 8);
}

std::uint16_t Get16(const std::string& image, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(image.at(at)) |
                                      static_cast<unsigned char>(image.at(at + 1)) << 8);
}

// "FileVersion" turned into a binary value (wType 0) whose length, 8, counts bytes: its text is
// the four characters "AAAA" and nothing after them, neither the bytes of the node that follow
// nor, when it is last, whatever lies past the version data.
TEST_F(ReadVersionInfoPaths, ABinaryFileVersionIsReadUpToItsOwnBytes) {
    struct Case {
        const char* fixture;
        bool fillToTheEnd;  // no NUL between the value's data and the end of the version data
    };
    for (const Case c : {Case{"file_version_first.dll", false}, Case{"file_version_last.dll", true}}) {
        SCOPED_TRACE(c.fixture);
        std::string image = ReadWholeFile(fs::path(VORL_FIXTURES_DIR) / c.fixture);
        const std::size_t node = Find16(image, u"FileVersion") - 6;
        const std::size_t value = Find16(image, u"AAAA");
        Put16(image, node + 2, 8);
        Put16(image, node + 4, 0);
        if (c.fillToTheEnd) {
            const std::size_t root = Find16(image, u"VS_VERSION_INFO") - 6;
            for (std::size_t at = value + 8; at + 1 < root + Get16(image, root); at += 2) Put16(image, at, u'B');
        }
        const fs::path file = prefix_.Drive('c') / "plx.exe";
        WriteWholeFile(file, image);
        EXPECT_EQ(ReadVersionInfo(kVersionKeys, u"C:\\plx.exe"), u"AAAA");
    }
}

// A FIFO never opened for writing would block an ordinary open for good.
TEST_F(ReadVersionInfoPaths, AFifoIsNoFileAndNeverWaitedFor) {
    const fs::path fifo = prefix_.Drive('c') / "plx.exe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    auto read = std::async(std::launch::async, [] { return ReadVersionInfo(kVersionKeys, u"C:\\plx.exe"); });
    if (read.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        const int writer = ::open(fifo.c_str(), O_RDWR);  // lets the blocked open go on
        ADD_FAILURE() << "blocked opening a FIFO";
        read.wait();
        ::close(writer);
        return;
    }
    EXPECT_EQ(read.get(), u"");
}
#endif  // the stand-ins' drive folders

}  // namespace
