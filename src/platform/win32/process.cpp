#include "platform/process.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "base/command_line.h"
#include "platform/win32/wide.h"

namespace platform {

// Windows has no signal for a write past a limit: a full disk or a quota fails the WriteFile call
// itself. What would end a run without a word here is the system's own box asking to insert a
// disk into an empty drive; the call fails instead and the caller reports it.
//
// Standard output and error carry bytes, as on every other system: a body written out must
// arrive byte for byte, and the texts the programs print end their lines with "\n" everywhere.
void PrepareProcess() {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool StandardErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

// The wide command line itself: the C runtime's argv is in the ANSI code page, which cannot hold
// every name.
std::vector<UString> ProgramArguments(int, char**) {
    return SplitCommandLine(AfterProgramName(win32::FromWide(::GetCommandLineW())));
}

// Asked for by name: the call is in kernel32 since Windows 8 (and 7 with its update), and an
// older system without it leaves the search as it was.
void LoadLibrariesFromSystemOnly() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto set = reinterpret_cast<SetDirectories>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace platform
