#include "platform/posix/cmd/batch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/strutils.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix/spawn.h"

namespace fs = std::filesystem;

namespace platform::cmd {

namespace {

// "%%" is a literal "%", "%NAME%" the variable's value (nothing when unset), "%0".."%9" the
// script's arguments, of which there are none.
UString Expand(UStringView line) {
    UString out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != u'%' || i + 1 >= line.size()) {
            out += line[i];
        } else if (line[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (line[i + 1] >= u'0' && line[i + 1] <= u'9') {
            ++i;
        } else if (const size_t end = line.find(u'%', i + 1); end != UStringView::npos) {
            const char* value = std::getenv(ToUtf8(line.substr(i + 1, end - i - 1)).c_str());
            if (value) out += FromUtf8(value);
            i = end;
        } else {
            out += line[i];
        }
    }
    return out;
}

// Words separated by blanks; double quotes group blanks into a word and are removed.
std::vector<UString> Words(UStringView line) {
    std::vector<UString> words;
    UString current;
    bool quoted = false, any = false;
    for (const char16_t c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (any) words.push_back(std::move(current));
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) words.push_back(std::move(current));
    return words;
}

std::string Describe(const Exception& e) { return e.what(); }

// Replaces the target through a temporary file beside it, so that nobody ever starts half a
// program.
std::string Copy(const std::vector<UString>& args) {
    std::vector<UString> paths;
    for (const UString& a : args)
        if (!a.starts_with(u"/")) paths.push_back(a);
    if (paths.size() != 2) return "The syntax of the command is incorrect.";
    fs::path target = MapPath(paths[1]);
    std::error_code error;
    if (fs::is_directory(target, error)) target /= MapPath(paths[0]).filename();
    try {
        const std::vector<std::byte> bytes = ReadFileBytes(paths[0]);
        struct stat info {};
        const mode_t mode = ::stat(MapPath(paths[0]).c_str(), &info) == 0 ? (info.st_mode & 0777) : 0644;
        const fs::path temporary = target.string() + ".vorlcmd-copy";
        WriteFileBytes(FromUtf8(temporary.string()), bytes);
        ::chmod(temporary.c_str(), mode);
        fs::rename(temporary, target, error);
        if (error) {
            fs::remove(temporary, error);
            return "Access is denied.";
        }
        return "ok";
    } catch (const Exception& e) {
        return Describe(e);
    }
}

std::string Delete(const std::vector<UString>& args) {
    if (args.empty()) return "The syntax of the command is incorrect.";
    for (const UString& path : args)
        if (!path.starts_with(u"/") && !DeleteFile(path)) return "Could Not Find " + ToUtf8(path);
    return "ok";
}

// A Windows program runs under wine where there is one; the script waits for it, as the command
// processor does.
std::string Run(const std::vector<UString>& words) {
    const auto wine = FindProgram("wine");
    if (!wine) return "cannot start " + ToUtf8(words[0]) + ": no Windows program runner";
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<std::string> argv = {wine->string(), MapPath(words[0]).string()};
        for (size_t i = 1; i < words.size(); ++i) argv.push_back(ToUtf8(words[i]));
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0) return "cannot start " + ToUtf8(words[0]);
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
}

std::string RunLine(UStringView line) {
    const std::vector<UString> words = Words(Expand(line));
    if (words.empty()) return {};
    const UString command = LowerAscii(words[0]);
    const std::vector<UString> args(words.begin() + 1, words.end());
    if (command == u"copy") return Copy(args);
    if (command == u"del" || command == u"erase") return Delete(args);
    if (command == u"pause" || command == u"rem" || command.starts_with(u"@echo") || command == u"echo")
        return "ok";  // no console here to wait at or write to
    return Run(words);
}

}  // namespace

bool RunScript(UStringView scriptPath, const Trace& trace) {
    std::string bytes;
    try {
        const std::vector<std::byte> raw = ReadFileBytes(scriptPath);
        bytes.assign(reinterpret_cast<const char*>(raw.data()), raw.size());
    } catch (const Exception& e) {
        trace("script\t" + ToUtf8(scriptPath) + '\t' + e.what());
        return false;
    }
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string outcome = RunLine(FromAnsi(line));
        if (!outcome.empty()) trace(ToUtf8(FromAnsi(line)) + '\t' + outcome);
    }
    return true;
}

}  // namespace platform::cmd
