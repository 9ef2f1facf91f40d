#include "support/drive_c.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"

#include <tlhelp32.h>
#endif

namespace fs = std::filesystem;

DriveCFiles::DriveCFiles([[maybe_unused]] const TempPrefix& prefix) {
#ifdef _WIN32
    root_ = "C:/";
#else
    root_ = prefix.Drive('c');
#endif
}

DriveCFiles::~DriveCFiles() {
    std::error_code ignored;
    for (auto it = laidOut_.rbegin(); it != laidOut_.rend(); ++it) fs::remove_all(*it, ignored);
}

fs::path DriveCFiles::Path(std::string_view rest) const { return root_ / fs::u8path(rest); }

void DriveCFiles::Write(std::string_view rest, const std::string& bytes) {
    const fs::path file = Path(rest);
    fs::path outermost = file;
    for (fs::path folder = file.parent_path(); !fs::exists(folder); folder = folder.parent_path()) outermost = folder;
    laidOut_.push_back(outermost);
    WriteWholeFile(file, bytes);
}

namespace {

#ifdef _WIN32
// How many processes this one started (the command processors of scripts) still run. Under wine
// the first program of a prefix that needs a window starts wine's desktop, explorer.exe, which
// runs on: no script, and never started by the program here (the test shell opens no explorer).
std::size_t RunningChildren() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    std::size_t running = 0;
    const DWORD self = ::GetCurrentProcessId();
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == self && entry.th32ProcessID != self && _wcsicmp(entry.szExeFile, L"explorer.exe") != 0)
            ++running;
    ::CloseHandle(snapshot);
    return running;
}
#endif

#ifndef _WIN32
// How many scripts the trace says ended.
std::size_t Finished(const std::string& trace) {
    std::size_t done = 0;
    for (std::size_t at = 0; (at = trace.find("done\t", at)) != std::string::npos; ++at) ++done;
    return done;
}
#endif

}  // namespace

std::string WaitForScripts([[maybe_unused]] const TempPrefix& prefix, [[maybe_unused]] std::size_t count,
                           [[maybe_unused]] std::size_t waitingForAKey) {
    std::string trace;
    for (int i = 0; i < 1000; ++i) {
#ifdef _WIN32
        if (RunningChildren() <= waitingForAKey) return trace;
#else
        trace = ReadWholeFile(prefix.path() / "cmd.log");
        if (Finished(trace) >= count) return trace;
#endif
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the scripts did not finish: " << trace;
    return trace;
}
