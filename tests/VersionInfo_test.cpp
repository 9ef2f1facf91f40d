#include <filesystem>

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
#endif

}  // namespace
