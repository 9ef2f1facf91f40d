#include "platform/process.h"

#include "platform/win32/windows_api.h"

namespace platform {

// Windows has no signal for a write past a limit: a full disk or a quota fails the WriteFile call
// itself. What would end a run without a word here is the system's own box asking to insert a
// disk into an empty drive; the call fails instead and the caller reports it.
void PrepareProcess() { ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace platform
