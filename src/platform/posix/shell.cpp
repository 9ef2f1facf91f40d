#include "platform/shell.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/command_line.h"
#include "base/strutils.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix/spawn.h"
#include "platform/posix/prefix_log.h"
#include "platform/site.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::intptr_t kTaken = 42;  // any value above 32 means the call was taken

void LogCall(UStringView verb, UStringView file, UStringView parameters, UStringView directory, int show) {
    AppendPrefixLog("shell.log", EscapeForLine(verb) + '\t' + EscapeForLine(file) + '\t' + EscapeForLine(parameters) + '\t' +
                                     EscapeForLine(directory) + '\t' + std::to_string(show));
}

bool EndsWithNoCase(UStringView text, UStringView suffix) { return LowerAscii(text).ends_with(suffix); }

bool IsWebAddress(UStringView file) {
    return file.starts_with(u"http://") || file.starts_with(u"https://") || file.starts_with(u"mailto:");
}

// "VORL_DESKTOP=none" says that nobody sits at this machine (a test run, a server): what would be
// shown to the user, a browser, a folder window or a Windows program, is only logged then.
bool HasDesktop() {
    const auto desktop = SiteOverride("VORL_DESKTOP");
    return !desktop || LowerAscii(*desktop) != u"none";
}

std::vector<std::string> Arguments(UStringView parameters) {
    std::vector<std::string> out;
    for (const UString& argument : SplitCommandLine(parameters)) out.push_back(ToUtf8(argument));
    return out;
}

void Start(UStringView file, UStringView parameters, UStringView directory) {
    if (!HasDesktop()) return;
    const fs::path folder = directory.empty() ? fs::path() : MapPath(directory);
    if (EndsWithNoCase(file, u".exe")) {
        if (const auto wine = FindProgram("wine")) {
            std::vector<std::string> argv = {wine->string(), MapPath(file).string()};
            for (std::string& p : Arguments(parameters)) argv.push_back(std::move(p));
            SpawnDetached(argv, folder);
        }
    } else if (const auto opener = FindProgram("xdg-open")) {
        const std::string target = IsWebAddress(file) ? ToUtf8(file) : MapPath(file).string();
        SpawnDetached({opener->string(), target}, folder);
    }
}

// The user's answer to the elevation prompt, which this machine does not show: "no" in the
// prefix's file "elevation" refuses every prompt, as a user pressing "No" does.
bool ElevationRefused() {
    std::ifstream file(Prefix() / "elevation");
    std::string answer;
    file >> answer;
    return LowerAscii(FromUtf8(answer)) == u"no";
}

}  // namespace

std::intptr_t ShellExecute(WindowHandle, UStringView verb, UStringView file, UStringView parameters,
                           UStringView directory, int showCommand) {
    LogCall(verb, file, parameters, directory, showCommand);
    // The verb only matters on Windows: "runas" asks for elevation, which has no counterpart here,
    // and "open" and "explore" both hand the target to the desktop.
    Start(file, parameters, directory);
    return kTaken;
}

// As the shell does, a program that is not there fails before anyone is asked for consent. Nothing
// here is more privileged than the caller: "elevated" only means the consent was given.
ShellProcess RunElevated(WindowHandle, UStringView program, UStringView parameters, int showCommand) {
    LogCall(u"runas", program, parameters, u"", showCommand);
    if (!FileExists(program)) RaiseCannotRun(program, ENOENT);
    if (ElevationRefused()) RaiseCannotRun(program, ECANCELED);
    std::vector<std::string> argv = {MapPath(program).string()};
    for (std::string& argument : Arguments(parameters)) argv.push_back(std::move(argument));
    const pid_t process = SpawnChild(argv, {});
    if (process < 0) RaiseCannotRun(program, errno);
    return ShellProcess(process);
}

}  // namespace platform
