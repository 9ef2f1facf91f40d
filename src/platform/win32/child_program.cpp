/*
 * Starts a program without a console window in a chosen folder and waits for it up to a deadline,
 * giving either the system's error number for a failed start or the program's exit code.
 */
#include "platform/child_program.h"

#include <algorithm>

#include "platform/win32/wide.h"

namespace platform {

ProgramEnd RunProgram(UStringView path, UStringView parameters, UStringView folder,
                      std::chrono::steady_clock::time_point deadline) {
    const std::wstring program = win32::Wide(path);
    std::wstring commandLine = L"\"" + program + L"\" " + win32::Wide(parameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          win32::Wide(folder).c_str(), &startup, &process))
        return {static_cast<int>(::GetLastError()), std::nullopt};
    const win32::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left is clamped into what the wait accepts: a deadline already passed gives 0 (one
    // check), a far one stops short of INFINITE, and 2.5 s left waits 2500 ms.
    const DWORD wait = static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 0, INFINITE - 1));
    DWORD code = 0;
    if (::WaitForSingleObject(processHandle.get(), wait) != WAIT_OBJECT_0 || !::GetExitCodeProcess(processHandle.get(), &code))
        return {};
    return {0, code};
}

}  // namespace platform
