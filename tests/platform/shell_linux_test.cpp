// The shell's stand-in: what it shows on the desktop, and the elevated start of a program, which
// it logs as the real shell would be asked, answers the elevation prompt from the prefix, and
// starts as a child the caller waits for.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/strutils.h"
#include "platform/shell.h"
#include "support/environment.h"
#include "support/fake_program.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class Shell : public PrefixTest {
protected:
    // A program that writes its arguments, one a line, beside itself and ends with exitCode.
    fs::path RecordingProgram(int exitCode) const {
        const fs::path program = prefix_.path() / "bin/record args";
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ArgsFile().string() << "'\nexit "
                               << exitCode << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
    fs::path ArgsFile() const { return prefix_.path() / "bin/args"; }
};

// The process of an elevated program, waited for boundedly; its exit code.
std::optional<std::uint32_t> WaitForEnd(platform::ShellProcess& process) {
    for (int i = 0; i < 500 && !process.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return process.ExitCode();
}

// Someone at the machine is shown a web address or a folder by the desktop's opener and a Windows
// program under wine; where nobody is (VORL_DESKTOP=none, as in every test's prefix) the call is only
// logged and nothing starts.
TEST_F(Shell, AddressesAndFoldersGoToTheDesktopOnlyWhereThereIsOne) {
    struct Case {
        std::optional<std::string> desktop;
        UString verb;
        UString file;
        UString parameters;
        std::string program;
        std::string args;  // what the program is started with, empty when nothing may start
    };
    const UString site = u"http://www.vorl.example/index.php?option=com_docman&Itemid=39";
    const std::string folder = (prefix_.path() / "drive_s/dl").string();
    const std::string program = (prefix_.path() / "drive_s/dl/TeamViewerQS.exe").string();
    const Case cases[] = {
        // Nothing may start: these go first, so that the starts below give them time to show.
        {"none", u"open", site, u"", "xdg-open", ""},
        {"NONE", u"explore", u"S:\\dl", u"", "xdg-open", ""},
        {"none", u"open", u"S:\\dl\\TeamViewerQS.exe", u"/x", "wine", ""},
        {std::nullopt, u"open", site, u"", "xdg-open", ToUtf8(site) + "\n"},
        {"", u"explore", u"S:\\dl", u"", "xdg-open", folder + "\n"},
        {std::nullopt, u"open", u"S:\\dl\\TeamViewerQS.exe", u"/x", "wine", program + "\n/x\n"},
    };
    std::vector<fs::path> argsFiles;
    for (const Case& c : cases) {
        const ChangedVariable desktop("VORL_DESKTOP", c.desktop);
        const FakeProgram started(prefix_.path() / std::to_string(argsFiles.size()), c.program);
        argsFiles.push_back(started.ArgsFile());
        EXPECT_GT(platform::ShellExecute(0, c.verb, c.file, c.parameters, u"", platform::SW_SHOWNORMAL), 32);
        if (c.args.empty()) continue;
        for (int i = 0; i < 500 && ReadWholeFile(started.ArgsFile()).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ReadWholeFile(started.ArgsFile()), c.args) << ToUtf8(c.file);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].args.empty()) {
            EXPECT_FALSE(fs::exists(argsFiles[i])) << ToUtf8(cases[i].file) << " started";
        }
    }
    const std::string log = ReadWholeFile(prefix_.path() / "shell.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(std::size(cases))) << "every call logged";
}

// An elevated program is started with its parameters split as a Windows program's C runtime
// splits its command line, and gives back its process, its id and its exit code.
TEST_F(Shell, AnElevatedProgramGetsItsArgumentsAndEndsWithItsCode) {
    struct Case { UString parameters; std::string args; int exitCode; };
    const Case cases[] = {
        {u"component plx.exe 1.0.0.15 @name", "component\nplx.exe\n1.0.0.15\n@name\n", 0},
        {u"component tkr.exe \"1.0 Beta\" \"\" \"a\\\"b\\\\\"", "component\ntkr.exe\n1.0 Beta\n\na\"b\\\n", 7},
        {u"", "\n", 1},  // printf with no arguments prints its format once
    };
    for (const Case& c : cases) {
        const fs::path program = RecordingProgram(c.exitCode);
        platform::ShellProcess process =
            platform::RunElevated(0, FromUtf8(program.string()), c.parameters, platform::SW_HIDE);
        EXPECT_GT(process.Id(), 0u);
        EXPECT_EQ(WaitForEnd(process), static_cast<std::uint32_t>(c.exitCode)) << ToUtf8(c.parameters);
        EXPECT_EQ(ReadWholeFile(ArgsFile()), c.args) << ToUtf8(c.parameters);
        EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"),
                  "runas\t" + EscapeForLine(FromUtf8(program.string())) + "\t" + EscapeForLine(c.parameters) + "\t\t0\n");
        fs::remove(prefix_.path() / "shell.log");
    }
}

// The stand-in's elevation prompt is answered by the prefix's "elevation" file; a refused prompt
// or a program that is not there starts nothing and says why at once.
TEST_F(Shell, AnElevatedProgramThatCannotRunSaysWhyAtOnce) {
    const UString program = FromUtf8(RecordingProgram(0).string());
    const UString missing = FromUtf8((prefix_.path() / "bin/missing").string());
    struct Case { std::string answer; UString program; std::string failure; };
    const Case cases[] = {
        {"no\n", program, "Cannot run \"" + ToUtf8(program) + "\". The operation was canceled by the user."},
        {"No", program, "Cannot run \"" + ToUtf8(program) + "\". The operation was canceled by the user."},
        {"", missing, "Cannot run \"" + ToUtf8(missing) + "\". The system cannot find the file specified."},
        {"yes\n", program, ""},
        {"", program, ""},
    };
    for (const Case& c : cases) {
        WriteWholeFile(prefix_.path() / "elevation", c.answer);
        std::string failure;
        try {
            platform::ShellProcess process = platform::RunElevated(0, c.program, u"x", platform::SW_HIDE);
            EXPECT_EQ(WaitForEnd(process), 0u) << c.answer;
        } catch (const EOSError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure) << c.answer;
        EXPECT_EQ(fs::exists(ArgsFile()), c.failure.empty()) << c.answer;
        fs::remove(ArgsFile());
    }
}

}  // namespace
