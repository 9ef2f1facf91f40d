#include "platform/process.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/win32/windows_api.h"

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

}  // namespace platform
