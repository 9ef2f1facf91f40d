#pragma once
// A program the caller starts and waits for, as CreateProcessW and WaitForSingleObject do: the
// install helper's run of the remote-icon installer it has checked.
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/ustring.h"

namespace platform {

struct ProgramEnd {
    int startError = 0;                     // the system's error number when it could not start
    std::optional<std::uint32_t> exitCode;  // none when it still ran at the deadline
};

// Starts the Windows program at path with the parameters (one text, as a command line holds them
// after the program's name) in folder, with no window of the caller's, and waits until it ends or
// the deadline passes; a program still running then is left to run. Here a Windows program runs
// under wine, as the shell starts one; without wine it cannot start (ENOENT).
ProgramEnd RunProgram(UStringView path, UStringView parameters, UStringView folder,
                      std::chrono::steady_clock::time_point deadline);

}  // namespace platform
