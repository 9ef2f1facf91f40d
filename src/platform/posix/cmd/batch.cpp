#include "platform/posix/cmd/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "base/exception.h"
#include "base/strutils.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/oem_codepage.h"
#include "platform/paths.h"
#include "platform/posix/spawn.h"
#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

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

constexpr const char* kSyntaxError = "The syntax of the command is incorrect.";

std::string Describe(const Exception& e) { return e.what(); }

constexpr std::size_t kCopyBlock = 1 << 20;

// A temporary file of its own beside the target, removed again unless it is renamed away: two
// copies to one target at once never write into the same file.
class CopyTemporary {
public:
    explicit CopyTemporary(const fs::path& target) : path_(target.string() + ".vorlcmd-XXXXXX") {
        std::string name = path_.string();
        fd_.Reset(::mkostemp(name.data(), O_CLOEXEC));
        path_ = name;
    }
    ~CopyTemporary() {
        if (!renamed_) ::unlink(path_.c_str());
    }
    CopyTemporary(const CopyTemporary&) = delete;
    CopyTemporary& operator=(const CopyTemporary&) = delete;

    // The source's bytes, read a block at a time as the real command processor copies, so that a
    // copy of any size takes little memory. The system's text for why it failed; empty on success.
    std::string Fill(FileReader& source, mode_t mode) {
        if (!fd_) return ToUtf8(SystemErrorText(errno, false));
        std::vector<std::byte> block(kCopyBlock);
        for (std::size_t got; (got = source.Read(block)) > 0;) {
            for (std::span<const std::byte> rest(block.data(), got); !rest.empty();) {
                const ssize_t n = ::write(fd_.get(), rest.data(), rest.size());
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return ToUtf8(SystemErrorText(n < 0 ? errno : ENOSPC, false));
                rest = rest.subspan(static_cast<std::size_t>(n));
            }
        }
        if (::fchmod(fd_.get(), mode) != 0 || ::close(fd_.Release()) != 0) return ToUtf8(SystemErrorText(errno, false));
        return {};
    }
    // The one moment the target changes.
    bool RenameOnto(const fs::path& target) {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    fs::path path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

// Replaces the target through a temporary file beside it, so that nobody ever starts half a
// program.
std::string Copy(const std::vector<UString>& args) {
    std::vector<UString> paths;
    for (const UString& a : args)
        if (!a.starts_with(u"/")) paths.push_back(a);
    if (paths.size() != 2) return kSyntaxError;
    fs::path target = MapPath(paths[1]);
    std::error_code error;
    if (fs::is_directory(target, error)) target /= MapPath(paths[0]).filename();
    try {
        FileReader source(paths[0]);
        struct stat info {};
        const mode_t mode = ::stat(MapPath(paths[0]).c_str(), &info) == 0 ? (info.st_mode & 0777) : 0644;
        CopyTemporary temporary(target);
        if (const std::string failure = temporary.Fill(source, mode); !failure.empty()) return failure;
        return temporary.RenameOnto(target) ? "ok" : "Access is denied.";
    } catch (const Exception& e) {
        return Describe(e);
    }
}

std::string Delete(const std::vector<UString>& args) {
    if (args.empty()) return kSyntaxError;
    for (const UString& path : args) {
        if (path.starts_with(u"/") || DeleteFile(path)) continue;
        return FileExists(path) ? "Access is denied." : "Could Not Find " + ToUtf8(path);
    }
    return "ok";
}

// What a line did, for the trace, and the error level it leaves (none for a line that keeps the
// one before, as a remark or "pause" does).
struct Outcome {
    std::string text;
    std::optional<int> errorLevel;
};

Outcome Done(std::string text) { return {text, text == "ok" ? 0 : 1}; }

// A Windows program runs under wine where there is one; the script waits for it, as the command
// processor does, and takes its exit code as the error level.
Outcome Run(const std::vector<UString>& words) {
    const auto wine = FindProgram("wine");
    if (!wine) return Done("cannot start " + ToUtf8(words[0]) + ": no Windows program runner");
    std::vector<std::string> argv = {wine->string(), MapPath(words[0]).string()};
    for (size_t i = 1; i < words.size(); ++i) argv.push_back(ToUtf8(words[i]));
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0) return Done("cannot start " + ToUtf8(words[0]));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return {"exit " + std::to_string(code), code};
}

Outcome RunLine(const std::vector<UString>& words) {
    if (words.empty()) return {};
    const UString command = LowerAscii(words[0]);
    const std::vector<UString> args(words.begin() + 1, words.end());
    if (command == u"copy") return Done(Copy(args));
    // Del leaves the error level at 0 whatever it could not delete; only a line it cannot read
    // sets it.
    if (command == u"del" || command == u"erase") {
        std::string text = Delete(args);
        const int errorLevel = text == kSyntaxError ? 1 : 0;
        return {std::move(text), errorLevel};
    }
    if (command == u"pause" || command == u"rem" || command.starts_with(u"@echo") || command == u"echo")
        return {"ok", std::nullopt};  // no console here to wait at or write to
    return Run(words);
}

}  // namespace

std::vector<ScriptLine> ReadScript(std::string_view bytes) {
    std::vector<ScriptLine> script;
    std::istringstream lines{std::string(bytes)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        UString text = FromOem(line);
        std::vector<UString> words = Words(Expand(text));
        script.push_back({std::move(text), std::move(words)});
    }
    return script;
}

int RunScript(UStringView scriptPath, const Trace& trace) {
    std::string bytes;
    try {
        const std::vector<std::byte> raw = ReadFileBytes(scriptPath);
        bytes.assign(reinterpret_cast<const char*>(raw.data()), raw.size());
    } catch (const Exception& e) {
        trace("script\t" + ToUtf8(scriptPath) + '\t' + e.what());
        return 1;
    }
    int errorLevel = 0;
    for (const ScriptLine& line : ReadScript(bytes)) {
        const Outcome outcome = RunLine(line.words);
        if (!outcome.text.empty()) trace(ToUtf8(line.text) + '\t' + outcome.text);
        errorLevel = outcome.errorLevel.value_or(errorLevel);
    }
    return errorLevel;
}

}  // namespace platform::cmd
