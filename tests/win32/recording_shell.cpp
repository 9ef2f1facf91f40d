// The shell of the Windows test program. The real ShellExecuteW would open a browser for the about
// box's links, explorer for the download folder and the support program for "Remote Support", on
// the machine that runs the tests. Here every call is written to the test's prefix as shell.log,
// in the lines the Linux shell writes, so one test reads the calls on both; only "runas" reaches
// the real shell, which starts the command script through the command processor and opens nothing.
// Linked before the program's libraries, this definition is the one the program calls.
#include "platform/shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/strutils.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

constexpr std::intptr_t kTaken = 42;  // any value above 32 means the call was taken

void Record(UStringView verb, UStringView file, UStringView parameters, UStringView directory, int show) {
    const char* prefix = std::getenv("VORL_PREFIX");
    if (!prefix || !*prefix) return;
    std::ofstream(std::filesystem::path(prefix) / "shell.log", std::ios::binary | std::ios::app)
        << EscapeForLine(verb) << '\t' << EscapeForLine(file) << '\t' << EscapeForLine(parameters) << '\t'
        << EscapeForLine(directory) << '\t' << show << '\n';
}

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

std::intptr_t ShellExecute(WindowHandle owner, UStringView verb, UStringView file, UStringView parameters,
                           UStringView directory, int showCommand) {
    Record(verb, file, parameters, directory, showCommand);
    if (verb != u"runas") return kTaken;
    const std::wstring wideFile = win32::Wide(file), wideParameters = win32::Wide(parameters),
                       wideDirectory = win32::Wide(directory);
    return reinterpret_cast<std::intptr_t>(::ShellExecuteW(reinterpret_cast<HWND>(owner), L"runas", wideFile.c_str(),
                                                           OrNull(wideParameters), OrNull(wideDirectory), showCommand));
}

}  // namespace platform
