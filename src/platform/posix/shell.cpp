#include "platform/shell.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/strutils.h"
#include "platform/files.h"
#include "platform/module.h"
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

// The command processor stands beside the program; test programs live elsewhere in the build.
fs::path CommandProcessor() {
    const fs::path beside = fs::path(ToUtf8(ModuleFileName())).parent_path() / "vorlcmd";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return fs::path(VORL_BUILD_DIR) / "vorlcmd";
}

std::vector<std::string> SplitParameters(UStringView parameters) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    for (const char c : ToUtf8(parameters)) {
        if (c == '"') quoted = !quoted;
        else if (c == ' ' && !quoted) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else current += c;
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

// "VORL_DESKTOP=none" says that nobody sits at this machine (a test run, a server): what would be
// shown to the user, a browser, a folder window or a Windows program, is only logged then.
bool HasDesktop() {
    const auto desktop = SiteOverride("VORL_DESKTOP");
    return !desktop || LowerAscii(*desktop) != u"none";
}

void Start(UStringView file, UStringView parameters, UStringView directory) {
    const fs::path folder = directory.empty() ? fs::path() : MapPath(directory);
    if (EndsWithNoCase(file, u".bat") || EndsWithNoCase(file, u".cmd")) {
        // The script's path stays a Windows path: the command processor maps it as we do.
        SpawnDetached({CommandProcessor().string(), ToUtf8(file)}, folder);
        return;
    }
    if (!HasDesktop()) return;
    if (EndsWithNoCase(file, u".exe")) {
        if (const auto wine = FindProgram("wine")) {
            std::vector<std::string> argv = {wine->string(), MapPath(file).string()};
            for (std::string& p : SplitParameters(parameters)) argv.push_back(std::move(p));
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

// As the shell does, a script that is not there fails before anyone is asked for consent.
ShellProcess RunElevated(WindowHandle, UStringView scriptPath, int showCommand) {
    LogCall(u"runas", scriptPath, u"", u"", showCommand);
    if (!FileExists(scriptPath)) RaiseCannotRun(scriptPath, ENOENT);
    if (ElevationRefused()) RaiseCannotRun(scriptPath, ECANCELED);
    // The script's path stays a Windows path: the command processor maps it as we do.
    const pid_t process = SpawnChild({CommandProcessor().string(), ToUtf8(scriptPath)}, {});
    if (process < 0) RaiseCannotRun(scriptPath, errno);
    return ShellProcess(process);
}

}  // namespace platform
