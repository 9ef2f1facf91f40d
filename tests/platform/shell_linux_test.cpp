#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/strutils.h"
#include "platform/files.h"
#include "platform/oem_codepage.h"
#include "platform/shell.h"
#include "support/environment.h"
#include "support/fake_program.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class Shell : public PrefixTest {
protected:
    // A script ShellExecute starts runs detached: wait (boundedly) for its closing line in the
    // interpreter's log.
    std::string WaitForScript(const std::string& script) {
        const fs::path log = prefix_.path() / "cmd.log";
        for (int i = 0; i < 500; ++i) {
            const std::string text = ReadWholeFile(log);
            if (text.find("done\t" + script + "\n") != std::string::npos) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "script " << script << " did not finish";
        return ReadWholeFile(log);
    }
};

TEST_F(Shell, CopyScriptReplacesTheInstalledFile) {
    WriteWholeFile(prefix_.Drive('s') / "Documents/plx.exe", std::string("MZ new\0build", 12));
    WriteWholeFile(prefix_.Drive('c') / "Program Files (x86)/vorl/plx/plx.exe", "MZ old build, longer");
    platform::WriteTextLines(u"S:\\Documents\\update.bat",
                             {u"Copy \"S:\\Documents\\plx.exe\" \"C:\\Program Files (x86)\\vorl\\plx\\plx.exe\" /Y"});

    const auto result = platform::ShellExecute(0, u"runas", u"S:\\Documents\\update.bat", u"", u"", platform::SW_SHOWNORMAL);

    EXPECT_GT(result, 32);
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"), "runas\tS:\\\\Documents\\\\update.bat\t\t\t1\n");
    const std::string trace = WaitForScript("S:\\Documents\\update.bat");
    EXPECT_NE(trace.find("\tok\n"), std::string::npos) << trace;
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_c/Program Files (x86)/vorl/plx/plx.exe"),
              std::string("MZ new\0build", 12));
    EXPECT_TRUE(fs::exists(prefix_.path() / "drive_s/Documents/plx.exe")) << "the source stays";
}

TEST_F(Shell, ScriptLinesAsTheCommandProcessorReadsThem) {
    WriteWholeFile(prefix_.Drive('d') / "50%/a.txt", "percent");
    WriteWholeFile(prefix_.Drive('c') / "Start Menu/TKR & PLX/TKR.lnk", "link");
    platform::WriteTextLines(u"D:\\script.bat", {
        u"Copy \"D:\\50%%\\a.txt\" \"D:\\copied.txt\" /Y",  // "%%" is one "%"
        u"Copy \"D:\\missing.txt\" \"D:\\never.txt\" /Y",
        u"Del \"C:\\Start Menu\\TKR & PLX\\TKR.lnk\"",
        u"pause",
    });
    platform::ShellExecute(0, u"runas", u"D:\\script.bat", u"", u"", platform::SW_SHOWNORMAL);
    const std::string trace = WaitForScript("D:\\script.bat");

    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/copied.txt"), "percent") << trace;
    EXPECT_FALSE(fs::exists(prefix_.path() / "drive_d/never.txt"));
    EXPECT_NE(trace.find("The system cannot find the file specified."), std::string::npos) << trace;
    EXPECT_FALSE(fs::exists(prefix_.path() / "drive_c/Start Menu/TKR & PLX/TKR.lnk")) << trace;
}

// A quoted Windows program with switches goes to wine with the switches as its arguments; without
// wine the line is logged and skipped, and the script goes on.
TEST_F(Shell, AQuotedProgramLineGoesToWineWhenThereIsOne) {
    WriteWholeFile(prefix_.Drive('d') / "dl/Setup Icon.exe", "MZ");
    platform::WriteTextLines(u"D:\\dl\\install.bat", {u"\"D:\\dl\\Setup Icon.exe\"  /SP- /VERYSILENT", u"pause"});
    struct Case { FakeProgram::Kind kind; std::string outcome; std::string args; };
    const Case cases[] = {
        {FakeProgram::Kind::Recording, "exit 0", (prefix_.path() / "drive_d/dl/Setup Icon.exe").string() + "\n/SP-\n/VERYSILENT\n"},
        {FakeProgram::Kind::Absent, "cannot start D:\\dl\\Setup Icon.exe: no Windows program runner", ""},
    };
    for (const Case& c : cases) {
        const FakeProgram wine(prefix_.path(), "wine", c.kind);
        platform::ShellExecute(0, u"runas", u"D:\\dl\\install.bat", u"", u"", platform::SW_SHOWNORMAL);
        const std::string trace = WaitForScript("D:\\dl\\install.bat");
        EXPECT_EQ(trace, "\"D:\\dl\\Setup Icon.exe\"  /SP- /VERYSILENT\t" + c.outcome + "\npause\tok\ndone\tD:\\dl\\install.bat\n");
        EXPECT_EQ(ReadWholeFile(wine.ArgsFile()), c.args);
        fs::remove(prefix_.path() / "cmd.log");
        fs::remove(wine.ArgsFile());
    }
}

TEST_F(Shell, EveryCallIsLoggedWithoutWaiting) {
    platform::ShellExecute(0, u"explore", u"S:\\No Such\tFolder", u"", u"", platform::SW_SHOW);
    platform::ShellExecute(0, u"open", u"TeamViewerQS.exe", u"/x \"a b\"", u"C:\\", platform::SW_SHOWNORMAL);
    platform::ShellExecute(0, u"runas", u"S:\\missing.bat", u"", u"", platform::SW_SHOWNORMAL);
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"),
              "explore\tS:\\\\No Such\\tFolder\t\t\t5\n"
              "open\tTeamViewerQS.exe\t/x \"a b\"\tC:\\\\\t1\n"
              "runas\tS:\\\\missing.bat\t\t\t1\n");
    const std::string trace = WaitForScript("S:\\missing.bat");
    EXPECT_NE(trace.find("Cannot open file"), std::string::npos) << trace;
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

// The target changes only in the rename that ends a copy, so whoever reads it while two copies
// of one component overlap sees one whole build, and neither copy fails for the other's sake.
TEST_F(Shell, OverlappingCopiesToOneTargetNeverShowHalfAFile) {
    constexpr std::size_t kSize = 4 << 20;
    const fs::path target = prefix_.Drive('c') / "vorl/plx.exe";
    WriteWholeFile(prefix_.Drive('d') / "b/plx.exe", std::string(kSize, 'b'));
    WriteWholeFile(prefix_.Drive('d') / "c/plx.exe", std::string(kSize, 'c'));
    platform::WriteTextLines(u"D:\\b\\update.bat", {u"Copy \"D:\\b\\plx.exe\" \"C:\\vorl\\plx.exe\" /Y"});
    platform::WriteTextLines(u"D:\\c\\update.bat", {u"Copy \"D:\\c\\plx.exe\" \"C:\\vorl\\plx.exe\" /Y"});
    const auto whole = [](const std::string& seen) {
        return seen.size() == kSize && seen.find_first_not_of(seen.front()) == std::string::npos;
    };
    for (int trial = 0; trial < 10; ++trial) {
        WriteWholeFile(target, std::string(kSize, 'a'));
        fs::remove(prefix_.path() / "cmd.log");
        platform::ShellExecute(0, u"runas", u"D:\\b\\update.bat", u"", u"", platform::SW_SHOWNORMAL);
        platform::ShellExecute(0, u"runas", u"D:\\c\\update.bat", u"", u"", platform::SW_SHOWNORMAL);
        std::string trace;
        for (int i = 0; i < 1000; ++i) {
            const std::string seen = ReadWholeFile(target);
            ASSERT_TRUE(whole(seen)) << "trial " << trial << ": " << seen.size() << " bytes";
            trace = ReadWholeFile(prefix_.path() / "cmd.log");
            if (trace.find("done\tD:\\b") != std::string::npos && trace.find("done\tD:\\c") != std::string::npos) break;
        }
        EXPECT_EQ(trace.find("Access is denied."), std::string::npos) << trace;
        EXPECT_TRUE(whole(ReadWholeFile(target))) << "trial " << trial;
        const auto left = std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator());
        EXPECT_EQ(left, 1) << "no temporary file stays beside the target";
    }
}

// The process of an elevated script, waited for boundedly; its exit code.
std::optional<std::uint32_t> WaitForEnd(platform::ShellProcess& process) {
    for (int i = 0; i < 500 && !process.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return process.ExitCode();
}

// An elevated script gives back its process, which ends with the error level of its last
// command as the command processor's does: Del and remarks leave it as it was.
TEST_F(Shell, AnElevatedScriptEndsWithTheErrorLevelOfItsLastCommand) {
    WriteWholeFile(prefix_.Drive('d') / "a.txt", "a");
    const FakeProgram wine(prefix_.path(), "wine");
    struct Case { std::vector<UString> lines; std::uint32_t exitCode; };
    const Case cases[] = {
        {{u"Copy \"D:\\a.txt\" \"D:\\b.txt\" /Y"}, 0},
        {{u"Copy \"D:\\missing.txt\" \"D:\\b.txt\" /Y"}, 1},
        {{u"Copy \"D:\\missing.txt\" \"D:\\b.txt\" /Y", u"Copy \"D:\\a.txt\" \"D:\\c.txt\" /Y"}, 0},
        {{u"Copy \"D:\\a.txt\" \"D:\\b.txt\" /Y", u"Copy \"D:\\missing.txt\" \"D:\\b.txt\" /Y"}, 1},
        {{u"Copy \"D:\\missing.txt\" \"D:\\b.txt\" /Y", u"Del \"D:\\missing.txt\""}, 0},
        {{u"Copy \"D:\\missing.txt\" \"D:\\b.txt\" /Y", u"pause"}, 1},
        {{u"Del"}, 1},
        {{u"\"D:\\setup.exe\" /S"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        platform::WriteTextLines(u"D:\\script.bat", c.lines);
        platform::ShellProcess process = platform::RunElevated(0, u"D:\\script.bat", platform::SW_SHOWNORMAL);
        EXPECT_EQ(WaitForEnd(process), c.exitCode) << (c.lines.empty() ? "" : ToUtf8(c.lines.back()));
        EXPECT_NE(ReadWholeFile(prefix_.path() / "cmd.log").find("done\tD:\\script.bat\n"), std::string::npos);
        fs::remove(prefix_.path() / "cmd.log");
    }
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/c.txt"), "a");
}

// The stand-in's elevation prompt is answered by the prefix's "elevation" file; a refused prompt
// or a script that is not there starts nothing and says why at once.
TEST_F(Shell, AnElevatedScriptThatCannotRunSaysWhyAtOnce) {
    WriteWholeFile(prefix_.Drive('d') / "a.txt", "a");
    platform::WriteTextLines(u"D:\\script.bat", {u"Copy \"D:\\a.txt\" \"D:\\b.txt\" /Y"});
    struct Case { std::string answer; UString script; std::string failure; };
    const Case cases[] = {
        {"no\n", u"D:\\script.bat", "Cannot run \"D:\\script.bat\". The operation was canceled by the user."},
        {"No", u"D:\\script.bat", "Cannot run \"D:\\script.bat\". The operation was canceled by the user."},
        {"", u"D:\\missing.bat", "Cannot run \"D:\\missing.bat\". The system cannot find the file specified."},
        {"yes\n", u"D:\\script.bat", ""},
        {"", u"D:\\script.bat", ""},
    };
    for (const Case& c : cases) {
        WriteWholeFile(prefix_.path() / "elevation", c.answer);
        std::string failure;
        try {
            platform::ShellProcess process = platform::RunElevated(0, c.script, platform::SW_SHOWNORMAL);
            EXPECT_EQ(WaitForEnd(process), 0u) << c.answer;
        } catch (const EOSError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure) << c.answer;
        EXPECT_EQ(fs::exists(prefix_.path() / "drive_d/b.txt"), c.failure.empty()) << c.answer;
        EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"), "runas\t" + EscapeForLine(c.script) + "\t\t\t1\n");
        fs::remove(prefix_.path() / "drive_d/b.txt");
        fs::remove(prefix_.path() / "shell.log");
    }
}

// The command processor reads a script in the OEM code page: the same path written in the ANSI
// code page names a folder that is not there.
TEST_F(Shell, AScriptIsReadInTheOemCodePage) {
    WriteWholeFile(prefix_.Drive('d') / "Ren\u00e9e/a.txt", "accent");
    const UString line = u"Copy \"D:\\Ren\u00e9e\\a.txt\" \"D:\\b.txt\" /Y";
    struct Case { std::string bytes; std::uint32_t exitCode; };
    const Case cases[] = {
        {platform::ToOem(line) + "\r\n", 0},
        {ToAnsi(line) + "\r\n", 1},
    };
    ASSERT_NE(cases[0].bytes, cases[1].bytes);
    for (const Case& c : cases) {
        WriteWholeFile(prefix_.Drive('d') / "script.bat", c.bytes);
        platform::ShellProcess process = platform::RunElevated(0, u"D:\\script.bat", platform::SW_SHOWNORMAL);
        EXPECT_EQ(WaitForEnd(process), c.exitCode);
        EXPECT_EQ(fs::exists(prefix_.path() / "drive_d/b.txt"), c.exitCode == 0);
        fs::remove(prefix_.path() / "drive_d/b.txt");
    }
}

}  // namespace
