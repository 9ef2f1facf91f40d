#pragma once
// The shell: ShellExecuteW for documents, folders and programs the user is shown, which nothing
// waits for; and the elevated start of a program, which gives back its process so that the caller
// can wait for it and learn how it ended.
#include <cstdint>
#include <optional>

#include "base/ustring.h"

namespace platform {

using WindowHandle = std::uintptr_t;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Shaped like ShellExecuteW. The caller never waits for what it starts and never learns whether
// it worked: the result only says the call was taken (> 32, as on Windows).
std::intptr_t ShellExecute(WindowHandle owner, UStringView verb, UStringView file,
                           UStringView parameters, UStringView directory, int showCommand);

// A process the shell started, held while this object lives. The process runs on by itself when
// the object goes before it has ended.
class ShellProcess {
public:
    // Takes over the system's handle of the process (on Windows a process handle, here its id).
    explicit ShellProcess(std::intptr_t handle);
    ~ShellProcess();
    ShellProcess(ShellProcess&& other) noexcept;
    ShellProcess& operator=(ShellProcess&&) = delete;
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // The system's id of the process.
    std::uint32_t Id() const;
    // Whether it has ended; never waits.
    bool Ended();
    // Its exit code once it has ended; none before.
    std::optional<std::uint32_t> ExitCode();

private:
    std::intptr_t handle_;
    std::optional<std::uint32_t> exitCode_;
};

// Runs a program elevated with these parameters (one text, as a command line holds them), as
// ShellExecuteExW with the verb "runas" does: the system asks the user for consent first. Returns
// once the program's process has started. A refused consent (ERROR_CANCELLED) or a program that
// cannot be started raises EOSError "Cannot run "%s". %s" with the program's full path and the
// system's error text.
ShellProcess RunElevated(WindowHandle owner, UStringView program, UStringView parameters, int showCommand);

// Raises the error of RunElevated for the system's error number.
[[noreturn]] void RaiseCannotRun(UStringView program, int errorNumber);

}  // namespace platform
