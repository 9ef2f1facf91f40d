// The real Windows services behind the platform interfaces: what the program relies on of each,
// checked against the system itself rather than against our reading of it.
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/computer_name.h"
#include "platform/files.h"
#include "platform/reg_ini_file.h"
#include "platform/site.h"
#include "platform/system_error.h"
#include "support/environment.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

#include "platform/win32/windows_api.h"

namespace fs = std::filesystem;

namespace {

// Goes through the path's narrow string and reads it as UTF-8, so the expected messages below are
// built the same way as the paths the program is handed.
UString Path(const fs::path& path) { return FromUtf8(path.string()); }

// The text Windows documents for a system error code, or wine's where the test runs under wine:
// wine's message table words the system's errors in its own way.
UString DocumentedText(DWORD code) {
    // Only the three codes these tests compare are covered; any other code gives an empty text,
    // which would match only an empty system message.
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return UnderWine() ? u"File not found." : u"The system cannot find the file specified.";
        case ERROR_PATH_NOT_FOUND: return UnderWine() ? u"Path not found." : u"The system cannot find the path specified.";
        case ERROR_ACCESS_DENIED: return UnderWine() ? u"Access denied." : u"Access is denied.";
        default: return {};
    }
}

// A registry key of the test's own below HKCU\Software, removed afterwards.
class RegistryKey : public ::testing::Test {
protected:
    RegistryKey() {
        std::random_device seed;
        // One random_device draw names the key, so runs at the same time are unlikely to share it;
        // a collision is not checked for.
        name_ = u"Software\\vorl-test-" + FromUtf8(std::to_string(seed()));
    }
    // RegDeleteTreeW removes the key with all its subkeys and values, and its result is ignored,
    // so a test that never created the key still ends without error.
    ~RegistryKey() override { RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(name_.c_str())); }

    // TRegIniFile gets the key with a leading backslash, and the tests then find its values at
    // HKCU\name_, where the raw API calls look using Raw().
    UString Absolute() const { return u"\\" + name_; }
    // Each char16_t unit is widened to a wchar_t, which is also 16 bits on Windows, so the units
    // pass unchanged.
    std::wstring Raw() const { return std::wstring(name_.begin(), name_.end()); }

    UString name_;
};

TEST_F(RegistryKey, TextsLandInTheRealRegistryAsStringsWithTheirNul) {
    const TRegIniFile ini(Absolute());
    ini.WriteString(u"Settings", u"Proxy", u"proxy.example");
    wchar_t value[64] = {};
    // size starts as the whole buffer, 128 bytes, and RegGetValueW replaces it with the number of
    // bytes it copied.
    DWORD type = 0, size = sizeof value;
    const std::wstring section = Raw() + L"\\Settings";
    // RRF_RT_ANY accepts a value of any type, so the type check that follows decides, not the
    // call.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, section.c_str(), L"Proxy", RRF_RT_ANY, &type, value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(value), L"proxy.example");
    // sizeof the wide literal counts its NUL: 13 characters plus 1, at 2 bytes each, gives 28,
    // which the stored size must equal.
    EXPECT_EQ(size, sizeof(L"proxy.example"));
    EXPECT_EQ(ini.ReadString(u"Settings", u"Proxy", u"default"), u"proxy.example");
}

TEST_F(RegistryKey, MissingSectionsAndValuesGiveTheDefaultOtherTypesAnError) {
    const TRegIniFile ini(Absolute());
    EXPECT_EQ(ini.ReadString(u"Nowhere", u"Proxy", u"default"), u"default");
    ini.WriteString(u"Settings", u"Other", u"x");
    EXPECT_EQ(ini.ReadString(u"Settings", u"Proxy", u"default"), u"default");
    const DWORD number = 7;
    const std::wstring section = Raw() + L"\\Settings";
    // Written straight through the API as REG_DWORD, bypassing TRegIniFile, so ReadString meets a
    // value that is not text.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, section.c_str(), L"Port", REG_DWORD, &number, sizeof number), ERROR_SUCCESS);
    try {
        ini.ReadString(u"Settings", u"Port", u"");
        // Reaching this line means ReadString returned a value instead of throwing.
        FAIL() << "a DWORD read as text";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), u"Invalid data type for 'Port'");
    }
}

TEST(ComputerName, AShortBufferIsRefusedWithTheSizeNeeded) {
    char16_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // On the way in, size is the buffer's capacity in characters, NUL included; on success it
    // comes back as the name's length without the NUL, which the next line relies on.
    std::uint32_t size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(platform::GetComputerName(buffer, size));
    const UString name(buffer, size);
    ASSERT_FALSE(name.empty());
    // A capacity equal to the name's length leaves no room for the NUL.
    std::uint32_t tooSmall = size;  // no room for the NUL
    char16_t unchanged[MAX_COMPUTERNAME_LENGTH + 1] = {u'x'};
    EXPECT_FALSE(platform::GetComputerName(unchanged, tooSmall));
    // On refusal the size becomes what is needed, the length plus the NUL: a name of 8 characters
    // is refused at 8 and reports 9.
    EXPECT_EQ(tooSmall, size + 1);
    // A refused call leaves the buffer as it was.
    EXPECT_EQ(unchanged[0], u'x');
}

class Files : public PrefixTest {};

// The system's own texts, as a Windows user reads them in the program's messages.
TEST_F(Files, FailuresCarryTheSystemsText) {
    // The prefix exists, so a missing file in it gives ERROR_FILE_NOT_FOUND; the next path's
    // parent folder is missing, which gives ERROR_PATH_NOT_FOUND instead.
    const UString missingFile = Path(prefix_.path() / "none.txt");
    const UString missingFolder = Path(prefix_.path() / "no folder" / "a.txt");
    struct Case {
        UString path;
        bool create;
        UString message;
    };
    const Case cases[] = {
        {missingFile, false, u"Cannot open file \"" + missingFile + u"\". " + DocumentedText(ERROR_FILE_NOT_FOUND)},
        {missingFolder, false, u"Cannot open file \"" + missingFolder + u"\". " + DocumentedText(ERROR_PATH_NOT_FOUND)},
        {missingFolder, true, u"Cannot create file \"" + missingFolder + u"\". " + DocumentedText(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        try {
            // Even with no bytes, WriteFileBytes must create the file, so a missing folder fails
            // at creation.
            if (c.create) platform::WriteFileBytes(c.path, {});
            else platform::ReadFileBytes(c.path);
            ADD_FAILURE() << ToUtf8(c.path);
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(Files, TextLinesAreAnsiWithCrLfAndReadBackWhole) {
    const UString file = Path(prefix_.path() / "update.bat");
    platform::WriteTextLines(file, {u"Copy \"A\" \"B\" /Y", u"caf\u00e9 \u20ac \u4e00"});
    const auto bytes = platform::ReadFileBytes(file);
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Each line, including the last, ends in CR LF; é and € become the single bytes code page 1252
    // gives them, and the CJK character, which that code page lacks, becomes '?'.
    EXPECT_EQ(text, "Copy \"A\" \"B\" /Y\r\ncaf\xe9 \x80 ?\r\n");
    EXPECT_TRUE(platform::FileExists(file));
    EXPECT_FALSE(platform::FileExists(Path(prefix_.path())));  // a folder is not a file
    EXPECT_TRUE(platform::DeleteFile(file));
    // A second delete finds nothing and reports false instead of throwing.
    EXPECT_FALSE(platform::DeleteFile(file));
}

// A write that fails half way leaves no file; a relative name is reported as its full path.
TEST_F(Files, AFailedWriteLeavesNoFileAndMessagesNameTheFullPath) {
    const UString file = Path(prefix_.path() / "plx.exe");
    const std::string piece = "half of it";
    EXPECT_THROW(platform::WriteFileFrom(file,
                                         [&](const platform::FilePieceWriter& write) {
                                             // One piece reaches the file before the throw, so
                                             // there is something on disk to remove.
                                             write(std::as_bytes(std::span(piece)));
                                             throw EWriteError(u"Stream write error. Not enough space on the disk.");
                                         }),
                 EWriteError);
    // The partly written file must be gone after the exception passes through WriteFileFrom.
    EXPECT_FALSE(platform::FileExists(file));

    const fs::path before = fs::current_path();
    // The relative name below resolves against the prefix; the directory is put back afterwards.
    fs::current_path(prefix_.path());
    try {
        platform::WriteFileBytes(u"no folder\\a.txt", {});
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        // The message shows the full path, so the relative name was resolved against the current
        // directory before it was reported.
        EXPECT_EQ(e.Message(), u"Cannot create file \"" + Path(prefix_.path() / "no folder" / "a.txt") + u"\". " +
                                   DocumentedText(ERROR_PATH_NOT_FOUND));
    }
    fs::current_path(before);
}

TEST(SystemErrorText, IsTheSystemsMessageWithoutTheLineBreak) {
    // DocumentedText has no trailing line break, so equality shows that SystemErrorText removed
    // the one that ends the system's message.
    EXPECT_EQ(platform::SystemErrorText(ERROR_ACCESS_DENIED), DocumentedText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(platform::SystemErrorText(ERROR_FILE_NOT_FOUND), DocumentedText(ERROR_FILE_NOT_FOUND));
}

// The overrides tests and the demonstration use work on Windows too.
TEST(SiteOverride, TakesASetVariableAndIgnoresAnEmptyOne) {
    const ChangedVariable site("VORL_TEST_SITE", "http://127.0.0.1:8080/");
    EXPECT_EQ(platform::SiteOverride("VORL_TEST_SITE"), u"http://127.0.0.1:8080/");
    // An empty value counts the same as an unset one: both give nullopt.
    site.Set("");
    EXPECT_EQ(platform::SiteOverride("VORL_TEST_SITE"), std::nullopt);
    site.Set(std::nullopt);
    EXPECT_EQ(platform::SiteOverride("VORL_TEST_SITE"), std::nullopt);
}

}  // namespace
