// The settings the tests lay out reach the program as written, replace what an earlier layout left,
// and (on Windows, where they live in the real registry) go when the test's prefix goes.
#include <cstring>
#include <span>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/computer_name.h"
#include "platform/regfile/reg_parse.h"
#include "platform/registry.h"
#include "platform/reg_ini_file.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kProgramKey = "[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n";
const std::string kBrowserKey = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Settings]\r\n";

UString Read(UStringView key, UStringView section, UStringView name) {
    return TRegIniFile(key).ReadString(section, name, u"<absent>");
}

UString ProgramValue(UStringView name) { return Read(u"Software\\TallmerePLX", u"FilePaths", name); }
UString BrowserValue(UStringView name) { return Read(u"Software\\Microsoft\\Internet Explorer", u"Settings", name); }

class Workstation : public PrefixTest {};

TEST_F(Workstation, TheProgramReadsWhatTheTextSays) {
    WriteSettings(prefix_, kHeader + kProgramKey + "\"DownLoadDir\"=\"D:\\\\Down\\\\\xC3\xA9t\xC3\xA9\"\r\n\"Empty\"=\"\"\r\n" +
                               "\"Expand\"=hex(2):31,00,2c,00,32,00,00,00\r\n\"Number\"=dword:00000001\r\n\r\n" +
                               kBrowserKey + "\"Anchor Color\"=\"0,0,255\"\r\n");
    EXPECT_EQ(ProgramValue(u"DownLoadDir"), u"D:\\Down\\\u00E9t\u00E9");
    EXPECT_EQ(ProgramValue(u"Empty"), u"");
    EXPECT_EQ(ProgramValue(u"Expand"), u"1,2");
    EXPECT_THROW(ProgramValue(u"Number"), ERegistryException) << "stored as a number, not as text";
    EXPECT_EQ(BrowserValue(u"Anchor Color"), u"0,0,255");
}

// As a new hive file replaces the old one, a new layout leaves nothing of the last.
TEST_F(Workstation, ALayoutReplacesTheLast) {
    WriteSettings(prefix_, kHeader + kProgramKey + "\"SMTPHost\"=\"127.0.0.1\"\r\n\r\n" + kBrowserKey +
                               "\"Anchor Color Visited\"=\"0,128,0\"\r\n");
    WriteSettings(prefix_, kHeader + kBrowserKey + "\"Anchor Color\"=\"1,2,3\"\r\n");
    EXPECT_EQ(ProgramValue(u"SMTPHost"), u"<absent>");
    EXPECT_EQ(BrowserValue(u"Anchor Color Visited"), u"<absent>");
    EXPECT_EQ(BrowserValue(u"Anchor Color"), u"1,2,3");
}

// What the program stores reads back as an export that the same reader takes, on every platform.
TEST_F(Workstation, WhatTheProgramStoresReadsBackAsAnExport) {
    WriteSettings(prefix_, kHeader + kBrowserKey + "\"Anchor Color\"=\"0,0,255\"\r\n");
    TRegIniFile(u"Software\\TallmerePLX").WriteString(u"FilePaths", u"DownLoadDir", u"D:\\\u00E9t\u00E9");
    const std::string text = ReadSettings(prefix_);
    ASSERT_EQ(text.substr(0, 2), "\xFF\xFE") << "UTF-16LE with its byte-order mark";
    const auto hive = platform::regfile::Parse(std::as_bytes(std::span(text.data(), text.size())));
    const auto* folder = hive.Find(u"Software\\TallmerePLX\\FilePaths");
    ASSERT_NE(folder, nullptr);
    const auto* value = folder->FindValue(u"DownLoadDir");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, platform::registry::REG_SZ);
    std::u16string stored(value->data.size() / 2, u'\0');
    std::memcpy(stored.data(), value->data.data(), stored.size() * 2);
    EXPECT_EQ(stored.substr(0, stored.find(u'\0')), u"D:\\\u00E9t\u00E9");
    const auto* browser = hive.Find(u"Software\\Microsoft\\Internet Explorer\\Settings");
    ASSERT_NE(browser, nullptr);
    EXPECT_NE(browser->FindValue(u"Anchor Color"), nullptr);
}

// The name the program is given, or "<none>" when the call fails.
std::u16string AskedComputerName() {
    char16_t buffer[64];
    std::uint32_t size = 64;
    return platform::GetComputerName(buffer, size) ? std::u16string(buffer, size) : u"<none>";
}

// A test renames the workstation for a while; the name it had comes back, whatever it was.
TEST(WorkstationName, TheProgramAsksAndGetsTheTestsNameUntilItGoes) {
    if (!ComputerNamed::Possible()) GTEST_SKIP() << "this system cannot rename the workstation while it runs";
    const std::u16string before = AskedComputerName();
    {
        const ComputerNamed named("HERON");
        EXPECT_EQ(AskedComputerName(), u"HERON");
        {
            const ComputerNamed inner("HERON2");
            EXPECT_EQ(AskedComputerName(), u"HERON2");
        }
        EXPECT_EQ(AskedComputerName(), u"HERON");
    }
    EXPECT_EQ(AskedComputerName(), before);
}

#ifdef _WIN32
// The real registry outlives the test: what a test may write is what every test clears.
TEST(WorkstationRegistry, SettingsGoWithThePrefix) {
    {
        TempPrefix prefix;
        WriteSettings(prefix, kHeader + kProgramKey + "\"SMTPHost\"=\"127.0.0.1\"\r\n\r\n" + kBrowserKey +
                                  "\"Anchor Color\"=\"0,0,255\"\r\n");
    }
    EXPECT_EQ(ProgramValue(u"SMTPHost"), u"<absent>");
    EXPECT_EQ(BrowserValue(u"Anchor Color"), u"<absent>");
    ForgetSettings();
}

TEST_F(Workstation, KeysAndValuesNoTestClearsAreRefused) {
    // Each after a key that is the tests' to write.
    const std::string refused[] = {
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"A\"=\"1\"\r\n",
        "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"1\"\r\n",
        "[HKEY_CURRENT_USER\\Software\\TallmerePLXOther]\r\n",
        kBrowserKey + "\"Home Page\"=\"x\"\r\n",
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Settings\\Below]\r\n",
        kProgramKey + "\"A\"=\"unterminated\r\n",
    };
    for (const std::string& text : refused) {
        WriteSettings(prefix_, kHeader + kProgramKey + "\"SMTPHost\"=\"127.0.0.1\"\r\n");
        EXPECT_THROW(WriteSettings(prefix_, kHeader + kProgramKey + "\"DownLoadDir\"=\"D:\\\\dl\"\r\n\r\n" + text),
                     std::runtime_error)
            << text;
        EXPECT_EQ(ProgramValue(u"SMTPHost"), u"127.0.0.1") << "a refused layout changes nothing: " << text;
        EXPECT_EQ(ProgramValue(u"DownLoadDir"), u"<absent>") << text;
    }
}
#endif

}  // namespace
