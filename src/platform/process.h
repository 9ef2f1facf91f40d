#pragma once
// What every program of the system sets up for its whole process before it does anything else, and
// what it asks about the process it runs in.
#include <vector>

#include "base/ustring.h"

namespace platform {

// A write past a file-size limit fails with an error the caller reports, like a full disk,
// instead of ending the process without a word.
void PrepareProcess();

// Whether standard error goes to a terminal a user watches, rather than to a file or a pipe.
bool StandardErrorIsTerminal();

// The program's arguments after its own name, as the system handed them over: on Windows the
// command line split by the C runtime's rules (SplitCommandLine), here argv as UTF-8.
std::vector<UString> ProgramArguments(int argc, char** argv);

// For a program that runs elevated: every library it loads from now on comes from the system's
// own folder (SetDefaultDllDirectories), never from its own or the current folder, where a library
// of the same name could have been put. Nothing here, where no library is looked for so.
void LoadLibrariesFromSystemOnly();

}  // namespace platform
