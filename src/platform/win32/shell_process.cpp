#include "platform/shell.h"
#include "platform/win32/shell_start.h"

#include <utility>

#include "platform/win32/com_apartment.h"
#include "platform/win32/wide.h"

namespace platform {

ShellProcess::ShellProcess(std::intptr_t handle) : handle_(handle) {}

ShellProcess::~ShellProcess() {
    if (handle_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

ShellProcess::ShellProcess(ShellProcess&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), exitCode_(other.exitCode_) {}

std::uint32_t ShellProcess::Id() const { return handle_ ? ::GetProcessId(reinterpret_cast<HANDLE>(handle_)) : 0; }

bool ShellProcess::Ended() { return ExitCode().has_value(); }

std::optional<std::uint32_t> ShellProcess::ExitCode() {
    if (exitCode_ || !handle_) return exitCode_;
    const auto process = reinterpret_cast<HANDLE>(handle_);
    DWORD code = 0;
    if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process, &code))
        exitCode_ = code;
    return exitCode_;
}

namespace win32 {

// SEE_MASK_NOASYNC: the call returns only once the process runs, the consent prompt answered;
// SEE_MASK_FLAG_NO_UI: a failure is the caller's to report, not a message box of the shell's.
ShellProcess StartWithShell(WindowHandle owner, UStringView verb, UStringView file, UStringView parameters,
                            int showCommand) {
    const ComApartment com;
    const std::wstring wideVerb = Wide(verb), wideFile = Wide(file), wideParameters = Wide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = reinterpret_cast<HWND>(owner);
    info.lpVerb = wideVerb.c_str();
    info.lpFile = wideFile.c_str();
    info.lpParameters = wideParameters.empty() ? nullptr : wideParameters.c_str();
    info.nShow = showCommand;
    if (!::ShellExecuteExW(&info)) RaiseCannotRun(file, static_cast<int>(::GetLastError()));
    // A file the shell hands to a running program (DDE) starts no process of its own to watch.
    if (!info.hProcess) RaiseCannotRun(file, ERROR_NOT_SUPPORTED);
    return ShellProcess(reinterpret_cast<std::intptr_t>(info.hProcess));
}

}  // namespace win32

}  // namespace platform
