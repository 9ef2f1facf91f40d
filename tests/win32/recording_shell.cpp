// The shell of the Windows test program. The real ShellExecuteW would open a browser for the about
// box's links, explorer for the download folder and the support program for "Remote Support", on
// the machine that runs the tests. Here every call is written to the test's prefix as shell.log,
// in the lines the Linux shell writes, so one test reads the calls on both; only the elevated
// start of the install helper reaches the real shell, which opens nothing. As on Linux, "no" in
// the prefix's file "elevation" refuses every elevation prompt the way a user pressing "No" does
// (wine shows none).
// Linked before the program's libraries, these definitions are the ones the program calls.
#include "platform/shell.h"
#include "platform/win32/shell_start.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/strutils.h"
#include "platform/win32/windows_api.h"

namespace platform {

namespace {

constexpr std::intptr_t kTaken = 42;  // any value above 32 means the call was taken

std::filesystem::path PrefixFile(const char* name) {
    const char* prefix = std::getenv("VORL_PREFIX");
    return prefix && *prefix ? std::filesystem::path(prefix) / name : std::filesystem::path();
}

void Record(UStringView verb, UStringView file, UStringView parameters, UStringView directory, int show) {
    const std::filesystem::path log = PrefixFile("shell.log");
    if (log.empty()) return;
    std::ofstream(log, std::ios::binary | std::ios::app)
        << EscapeForLine(verb) << '\t' << EscapeForLine(file) << '\t' << EscapeForLine(parameters) << '\t'
        << EscapeForLine(directory) << '\t' << show << '\n';
}

bool ElevationRefused() {
    const std::filesystem::path answerFile = PrefixFile("elevation");
    if (answerFile.empty()) return false;
    std::ifstream file(answerFile);
    std::string answer;
    file >> answer;
    return LowerAscii(FromUtf8(answer)) == u"no";
}

}  // namespace

std::intptr_t ShellExecute(WindowHandle, UStringView verb, UStringView file, UStringView parameters,
                           UStringView directory, int showCommand) {
    Record(verb, file, parameters, directory, showCommand);
    return kTaken;
}

ShellProcess RunElevated(WindowHandle owner, UStringView program, UStringView parameters, int showCommand) {
    Record(u"runas", program, parameters, u"", showCommand);
    if (ElevationRefused()) RaiseCannotRun(program, ERROR_CANCELLED);
    return win32::StartWithShell(owner, u"runas", program, parameters, showCommand);
}

}  // namespace platform
