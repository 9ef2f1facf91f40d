// Command scripts as the commands write and run them: the code page the command processor reads,
// the exit code it ends with, and the bound on the wait for it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CommandScript.h"
#include "SDIMAIN.h"
#include "base/exception.h"
#include "base/strutils.h"
#include "support/drive_c.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"
#ifndef _WIN32
#include "support/fake_program.h"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class CommandScript : public PrefixTest {
protected:
    void SetUp() override { prefix_.Drive('d'); }
    std::u16string OnD(std::u16string_view rest) const { return prefix_.WindowsPath('d', rest); }

    // Runs the script as a command does, on the program's main window, with that bound; the exit
    // code, or the message of the failure.
    std::string Run(std::u16string_view script, std::chrono::milliseconds limit, std::optional<std::uint32_t>& exitCode) {
        std::string failure;
        RunUpdaterScript("", {[&](TSDIAppForm& form) {
                                  try {
                                      exitCode = RunCommandScript(form, script, limit, u"the test's change");
                                  } catch (const Exception& e) {
                                      failure = e.what();
                                  }
                              },
                              nullptr});
        return failure;
    }
};

// The command processor takes the script's bytes in the OEM code page, where "é" is 0x82 (it is
// 0xE9 in the ANSI page); the copy finds the accented folder.
TEST_F(CommandScript, IsWrittenInTheOemCodePageAndEndsWithItsLastCommandsErrorLevel) {
    WriteWholeFile(prefix_.Drive('d') / fs::path(u"Ren\u00e9e") / "a.txt", "accent");
    struct Case { std::u16string source; std::uint32_t exitCode; };
    const Case cases[] = {{u"Ren\u00e9e\\a.txt", 0}, {u"Ren\u00e9e\\missing.txt", 1}};
    for (const Case& c : cases) {
        const std::u16string script = OnD(u"copy.bat");
        const std::u16string line = u"Copy \"" + OnD(c.source) + u"\" \"" + OnD(u"b.txt") + u"\" /Y";
        WriteCommandScript(script, {line});
        std::string expected = ToUtf8(line);
        expected.replace(expected.find("Ren\xC3\xA9" "e"), 6, "Ren\x82" "e");
        EXPECT_EQ(ReadWholeFile(prefix_.Drive('d') / "copy.bat"), expected + "\r\n");
        std::optional<std::uint32_t> exitCode;
        EXPECT_EQ(Run(script, 10s, exitCode), "");
        EXPECT_EQ(exitCode, c.exitCode) << ToUtf8(c.source);
        EXPECT_EQ(ReadWholeFile(prefix_.Drive('d') / "b.txt"), c.exitCode == 0 ? "accent" : "");
        fs::remove(prefix_.Drive('d') / "b.txt");
    }
}

// The shell refuses a script that is not there before it asks anyone; the command learns why.
TEST_F(CommandScript, AScriptThatCannotStartFailsAtOnce) {
    const std::u16string script = OnD(u"missing.bat");
    std::optional<std::uint32_t> exitCode;
    EXPECT_EQ(Run(script, 10s, exitCode), "Cannot run \"" + ToUtf8(script) + "\". " + FileNotFoundText());
    EXPECT_FALSE(exitCode.has_value());
}

// Past its bound the wait gives up and says what is not confirmed; the script runs on.
TEST_F(CommandScript, AScriptStillRunningPastTheLimitIsNotConfirmed) {
    const std::u16string script = OnD(u"slow.bat");
#ifdef _WIN32
    // A program that takes three seconds to end.
    std::u16string program = (fs::path(VORL_FIXTURES_DIR) / "hold_file.exe").u16string();
    std::replace(program.begin(), program.end(), u'/', u'\\');
    WriteWholeFile(prefix_.Drive('d') / "held.txt", "held");
    WriteCommandScript(script, {u"\"" + program + u"\" \"" + OnD(u"held.txt") + u"\" 3"});
#else
    const FakeProgram wine(prefix_.path(), "wine", FakeProgram::Kind::Lingering);
    WriteCommandScript(script, {u"\"D:\\slow.exe\""});
#endif
    std::optional<std::uint32_t> exitCode;
    EXPECT_EQ(Run(script, 1s, exitCode), "The command script \"" + ToUtf8(script) +
                                             "\" has not finished after 1 second: the test's change is not confirmed.");
    EXPECT_FALSE(exitCode.has_value()) << "the wait ended before the script";
    WaitForScripts(prefix_, 1);
}

}  // namespace
