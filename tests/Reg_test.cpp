/*
 * Each test resets the settings globals, writes a hive by hand, then runs LoadSettings or
 * SaveSettings and checks either the globals or what the registry layer reads back. KeyExists and
 * Value read through platform::registry directly, so they check what was stored without going
 * through the code under test. Off Windows, more tests check that a failed load or save leaves the
 * hive file's bytes as they were. The failing save runs in a death-test child whose folder and
 * hive can no longer be written.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "Reg.h"
#include "base/exception.h"
#include "platform/registry.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
#include "vorlConst.h"

namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

class Settings : public PrefixTest {
protected:
    // The globals live for the whole process, so each test starts with them cleared and sees only
    // what its own load puts in them.
    void SetUp() override {
        DownloadDir.clear();
        SmtpHost = u"";
        SmtpUserId = u"";
        SmtpPassword = u"";
    }

    // The stand-ins' hive file.
    fs::path Hive() const { return prefix_.path() / "hkcu.reg"; }

    // A hive written by hand, as a person or an import would.
    void WriteHive(const std::string& body) { WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n" + body); }

    // Only a successful open counts; an absent key and any other error status both give false.
    bool KeyExists(UStringView path) {
        reg::KeyPtr key;
        return reg::OpenKey(nullptr, path, key) == reg::ERROR_SUCCESS;
    }

    // The stored data of a value as text, or nothing when it is absent.
    std::optional<UString> Value(UStringView keyPath, UStringView name) {
        reg::KeyPtr key;
        std::vector<std::byte> data;
        std::uint32_t type = 0;
        if (reg::OpenKey(nullptr, keyPath, key) != reg::ERROR_SUCCESS ||
            reg::QueryValue(*key, name, &type, &data) != reg::ERROR_SUCCESS)
            return std::nullopt;
        EXPECT_EQ(type, reg::REG_SZ);
        // The stored bytes are UTF-16 units, two per character, and an odd last byte is dropped by
        // the division. A stored terminator stays in the text, which is why the expectations
        // append u'\0'.
        UString text(data.size() / 2, u'\0');
        std::memcpy(text.data(), data.data(), text.size() * 2);
        return text;
    }
};

// With no hive written, the load falls back to its defaults and creates the parent key only.
TEST_F(Settings, FirstRunUsesDefaultsAndLeavesAnEmptyKey) {
    LoadSettings();
    EXPECT_EQ(DownloadDir, u"S:\\Documents");
    EXPECT_EQ(SmtpHost.ToString(), u"192.168.1.10");
    EXPECT_EQ(SmtpUserId.ToString(), u"tkrplx");
    EXPECT_EQ(SmtpPassword.ToString(), u"Kstone58");
    EXPECT_TRUE(KeyExists(u"Software\\TallmerePLX"));
    EXPECT_FALSE(KeyExists(u"Software\\TallmerePLX\\FilePaths")) << "the section waits for the first Save";
}

// The key path and the value names differ from the code's only in case and still match. The hex(2)
// value is expandable text, returned as "%U%" without expansion.
TEST_F(Settings, StoredValuesWinAndNamesIgnoreCase) {
    WriteHive("[HKEY_CURRENT_USER\\SOFTWARE\\tallmereplx\\filepaths]\r\n"
              "\"downloaddir\"=\"\"\r\n"
              "\"smtphost\"=\"mail.example\"\r\n"
              "\"SMTPUSERID\"=hex(2):25,00,55,00,25,00,00,00\r\n"  // expandable, kept as stored
              "\"SmtpPWord\"=\"p\\\"w\\\\d\"\r\n");
    LoadSettings();
    EXPECT_EQ(DownloadDir, u"") << "an empty value is not the default";
    EXPECT_EQ(SmtpHost.ToString(), u"mail.example");
    EXPECT_EQ(SmtpUserId.ToString(), u"%U%");
    EXPECT_EQ(SmtpPassword.ToString(), u"p\"w\\d");
}

TEST_F(Settings, SmtpTextsAreCutTo255AnsiCharacters) {
    // The 254 'u' plus a two-byte "é" put "é" at position 255. In the ANSI page it is one byte, so
    // the cut keeps 255 bytes and drops "tail".
    const std::string userId = std::string(254, 'u') + "\xC3\xA9" + "tail";  // "é" is the 255th
    const std::string dir(1000, 'd');
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
              "\"SMTPUserID\"=\"" + userId + "\"\r\n"
              "\"SMTPPWord\"=\"\xE4\xB8\xAD\xE2\x82\xAC\"\r\n"
              "\"DownLoadDir\"=\"D:\\\\" + dir + "\"\r\n");
    LoadSettings();
    EXPECT_EQ(SmtpUserId.ToString(), UString(254, u'u') + u"\u00e9");
    EXPECT_EQ(SmtpUserId.Bytes().size(), 255u);
    EXPECT_EQ(SmtpPassword.ToString(), u"?\u20ac") << "what the code page lacks does not survive";
    EXPECT_EQ(DownloadDir, u"D:\\" + FromUtf8(dir)) << "the folder has no length limit";
}

// Binary data with no bytes reads as empty text rather than failing as a wrong type, unlike the
// dword case.
TEST_F(Settings, ZeroLengthDataOfAnyTypeIsEmptyText) {
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"DownLoadDir\"=hex:\r\n");
    LoadSettings();
    EXPECT_EQ(DownloadDir, u"");
}

// The SMTP host changed in memory is not stored, and the user id, absent before, stays absent.
// Only the folder value is written.
TEST_F(Settings, SaveWritesOnlyTheDownloadFolder) {
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
              "\"smtphost\"=\"mail.example\"\r\n"
              "\"downloaddir\"=\"old\"\r\n");
    LoadSettings();
    DownloadDir = u"D:\\new \u00e9 folder";
    SmtpHost = u"changed in memory";
    SaveSettings();
    EXPECT_EQ(Value(u"Software\\TallmerePLX\\FilePaths", u"DownLoadDir"), UString(u"D:\\new \u00e9 folder") + u'\0');
    EXPECT_EQ(Value(u"Software\\TallmerePLX\\FilePaths", u"SMTPHost"), UString(u"mail.example") + u'\0');
    EXPECT_FALSE(Value(u"Software\\TallmerePLX\\FilePaths", u"SMTPUserID"));
    DownloadDir.clear();
    LoadSettings();
    EXPECT_EQ(DownloadDir, u"D:\\new \u00e9 folder");
}

// With no hive at all, the save creates the FilePaths key itself.
TEST_F(Settings, FirstSaveCreatesTheSection) {
    DownloadDir = u"E:\\dl";
    SaveSettings();
    EXPECT_EQ(Value(u"Software\\TallmerePLX\\FilePaths", u"DownLoadDir"), UString(u"E:\\dl") + u'\0');
}

#ifndef _WIN32
// The stand-ins' hive file itself: left as it was by a failed load, and closed to writing.
TEST_F(Settings, AValueOfAnotherTypeStopsTheLoadAtThatValue) {
    // A dword where text is expected makes LoadSettings throw at that value, so SMTPHost, which
    // follows it, is never read.
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
              "\"DownLoadDir\"=dword:00000005\r\n"
              "\"SMTPHost\"=\"mail.example\"\r\n");
    const std::string before = ReadWholeFile(Hive());
    try {
        LoadSettings();
        FAIL() << "loaded a number as a folder";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), u"Invalid data type for 'DownLoadDir'");
    }
    EXPECT_EQ(DownloadDir, u"");
    EXPECT_EQ(SmtpHost.ToString(), u"") << "nothing after the bad value is read";
    EXPECT_EQ(SmtpUserId.ToString(), u"");
    EXPECT_EQ(ReadWholeFile(Hive()), before);
}

// A registry that cannot be written: the error names what failed and the hive stays as it was.
// Root writes anywhere, so the attempt runs in a child that gave up root.
void ExpectSaveFails(const fs::path& prefix, const UString& message) {
    // Child exit codes: 3 means root could not be given up, 2 means the save did not throw, 1
    // means a wrong message or a changed hive, and 0 means a pass. Uid and gid 65534 are used only
    // when running as root. Only the folder is opened again afterwards; the hive stays read-only.
    const fs::path hive = prefix / "hkcu.reg";
    const std::string before = ReadWholeFile(hive);
    // Read and execute with no write for anyone, so no file can be created or renamed in the
    // prefix.
    fs::permissions(prefix, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(hive, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            DownloadDir = u"D:\\new";
            try {
                SaveSettings();
            } catch (const ERegistryException& e) {
                _exit(e.Message() == message && ReadWholeFile(hive) == before ? 0 : 1);
            }
            _exit(2);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(prefix, fs::perms::owner_all);
}

TEST_F(Settings, SaveIntoAReadOnlyRegistryFails) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    fs::permissions(prefix_.path(), fs::perms::all);  // the unprivileged child must reach it
    // After dropping root the child needs search permission on every folder above the prefix; if
    // any folder lacks it, the test skips.
    for (fs::path p = prefix_.path().parent_path(); p != p.root_path(); p = p.parent_path()) {
        if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) GTEST_SKIP() << p << " is closed to others";
    }
    // The first hive lacks FilePaths, so the save fails at creating the key. The second has it, so
    // the save gets as far as setting the value.
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX]\r\n");
    ExpectSaveFails(prefix_.path(), u"Failed to create key FilePaths");
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"DownLoadDir\"=\"old\"\r\n");
    ExpectSaveFails(prefix_.path(), u"Failed to set data for 'DownLoadDir'");
}

#endif
}  // namespace
