#pragma once
// The shell's start of a program whose process the caller keeps: ShellExecuteExW with
// SEE_MASK_NOCLOSEPROCESS. A file of its own, so that a program that records its shell calls
// (the Windows test program does) can still start its elevated programs this way.
#include "base/ustring.h"
#include "platform/shell.h"

namespace platform::win32 {

// Starts file with the verb and parameters and hands back its process; the system's error number
// when it cannot (ERROR_CANCELLED for a refused elevation prompt) raises as RaiseCannotRun says.
ShellProcess StartWithShell(WindowHandle owner, UStringView verb, UStringView file, UStringView parameters,
                            int showCommand);

}  // namespace platform::win32
