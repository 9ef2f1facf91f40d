/*
 * Starts programs with CreateProcessW. Standard input comes from NUL, and standard output and
 * error go to the output folder's files or are both appended to the log. Through an attribute list
 * the child inherits those handles and no others. Process keeps the process handle, and Ended
 * polls it with a zero timeout. Kill terminates the program, waits, and marks it killed so
 * ExitCode reports -1 rather than the code 1 it forced. Wait allows a minute before Kill, then
 * reads the files. Linux-only options throw std::logic_error before anything is opened.
 */
#include "support/program_run.h"

#include <stdexcept>
#include <vector>

#include "platform/win32/windows_api.h"

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// One minute, the limit Wait allows before Kill.
constexpr DWORD kLimitMs = 60 * 1000;

// One argument as the C runtime's command-line parser reads it back: in quotes, with the
// backslashes before a quote doubled and the quote escaped.
std::wstring Quoted(const std::wstring& argument) {
    // Example: a\"b becomes "a\\\"b", because one backslash before a quote becomes three plus the
    // escaped quote. Backslashes not followed by a quote are copied unchanged.
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    // UTF-8 never yields more UTF-16 units than it has bytes, so this buffer is large enough.
    std::wstring wide(utf8.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                        static_cast<int>(wide.size()));
    // A failed conversion returns 0 and leaves an empty string.
    wide.resize(static_cast<size_t>(n));
    return wide;
}

// Closes the handle on leaving scope; both null and INVALID_HANDLE_VALUE count as no handle.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ && h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ && h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Deletes the attribute list on leaving scope. The storage belongs to a vector declared earlier,
// so that storage outlives the list.
class AttributeList {
public:
    explicit AttributeList(LPPROC_THREAD_ATTRIBUTE_LIST list) : list_(list) {}
    ~AttributeList() { ::DeleteProcThreadAttributeList(list_); }
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;

private:
    LPPROC_THREAD_ATTRIBUTE_LIST list_;
};

// A file the child inherits as a standard handle.
HANDLE InheritedFile(const fs::path& path, DWORD access, DWORD disposition) {
    // The handle must be inheritable before it can go into the handle list.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whatever the options ask that only Linux gives is refused: no Windows test asks for it.
void RefuseLinuxOnly(const ProgramOptions& options, const fs::path& outputFolder) {
    // Any Linux-only option throws before a file is opened.
    if (options.terminal || options.fileSizeLimit || options.processGroup || options.endsWithStarter)
        throw std::logic_error("a terminal, a file-size limit and process groups are for Linux tests only");
    // Windows has no fallback to this process's own output, so one of the two is required.
    if (outputFolder.empty() && options.log.empty())
        throw std::logic_error("a program of a Windows test writes its output to files");
}

}  // namespace

struct StartedProgram::Process {
    // Null until CreateProcessW succeeds; every earlier return leaves it null, so Running is false
    // and Wait returns -1.
    HANDLE process = nullptr;
    bool ended = false;
    // Tells a forced exit code of 1 apart from the program's own.
    bool killed = false;

    ~Process() {
        if (process) ::CloseHandle(process);
    }
    bool Ended() {
        if (!ended && process && ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0) ended = true;
        return ended;
    }
    void Kill() {
        // A program that ended by itself keeps its exit code.
        if (!process || Ended()) return;
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
        ended = killed = true;
    }
};

StartedProgram::StartedProgram(const fs::path& program, const std::vector<std::string>& args,
                               const fs::path& outputFolder, const ProgramOptions& options)
    : process_(std::make_unique<Process>()), outputFolder_(outputFolder), options_(options) {
    RefuseLinuxOnly(options, outputFolder);
    // Standard input reads from NUL, so the child never waits for input.
    const Handle in(InheritedFile(L"NUL", GENERIC_READ, OPEN_EXISTING));
    const bool logged = !options.log.empty();
    // A log is opened for appending and created when it is missing.
    const Handle o(logged ? InheritedFile(options.log, FILE_APPEND_DATA, OPEN_ALWAYS)
                          : InheritedFile(outputFolder / "stdout", GENERIC_WRITE, CREATE_ALWAYS));
    const Handle e(logged ? INVALID_HANDLE_VALUE : InheritedFile(outputFolder / "stderr", GENERIC_WRITE, CREATE_ALWAYS));
    // Nothing starts when an output file cannot be opened.
    if (!o.ok() || (!logged && !e.ok())) return;
    const HANDLE err = logged ? o.get() : e.get();
    std::wstring commandLine = Quoted(program.wstring());
    for (const std::string& argument : args) commandLine += L" " + Quoted(Wide(argument));
    // The child inherits its standard handles and nothing else: a socket of the test's servers
    // held open by a child would keep a connection the test closes alive.
    HANDLE inherited[] = {in.get(), o.get(), err};
    // With a log, err is o itself, so only the first two handles are listed.
    const SIZE_T count = logged ? 2 : 3;
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    const AttributeList cleanup(list);
    if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, count * sizeof(HANDLE),
                                     nullptr, nullptr))
        return;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in.get();
    startup.StartupInfo.hStdOutput = o.get();
    startup.StartupInfo.hStdError = err;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION started{};
    const std::wstring folder = options.workFolder.wstring();
    // bInheritHandles must be TRUE for the handle list to take effect. The handles opened here
    // close when the constructor ends, while the child keeps its own copies.
    if (!::CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &started))
        return;
    ::CloseHandle(started.hThread);
    // The thread handle was closed above; only the process handle is kept.
    process_->process = started.hProcess;
}

StartedProgram::~StartedProgram() { process_->Kill(); }

bool StartedProgram::Running() { return process_->process && !process_->Ended(); }

void StartedProgram::Kill() { process_->Kill(); }

// A program without a window has nothing to be asked by: it is ended at once.
void StartedProgram::Stop() { process_->Kill(); }

int StartedProgram::ExitCode() const {
    DWORD code = 0;
    // Killed, not yet ended, or an unreadable exit code all yield -1.
    if (!process_->ended || process_->killed || !::GetExitCodeProcess(process_->process, &code)) return -1;
    return static_cast<int>(code);
}

ProgramRun StartedProgram::Wait() {
    ProgramRun run;
    if (!process_->process) return run;
    // Waits up to the minute unless the program already ended, and kills it after that.
    if (!process_->ended && ::WaitForSingleObject(process_->process, kLimitMs) != WAIT_OBJECT_0) process_->Kill();
    // After the wait or Kill the program has ended either way.
    process_->ended = true;
    run.exitCode = ExitCode();
    if (!options_.log.empty()) {
        run.out = ReadWholeFile(options_.log);
    } else {
        // RefuseLinuxOnly made sure an output folder exists when there is no log.
        run.out = ReadWholeFile(outputFolder_ / "stdout");
        run.err = ReadWholeFile(outputFolder_ / "stderr");
    }
    return run;
}
