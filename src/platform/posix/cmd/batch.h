#pragma once
// The command processor's stand-in: runs the line forms the system writes into command scripts.
#include <functional>
#include <string>

#include "base/ustring.h"

namespace platform::cmd {

// Receives one line per command run, telling what it did ("ok" or the reason it failed).
using Trace = std::function<void(const std::string&)>;

// Runs the script at a Windows path (read in the ANSI code page) line by line, as the command
// processor would: "Copy "A" "B" /Y", "Del "A"", a quoted program with switches, "pause";
// "%%" stands for "%", "%NAME%" for the environment variable. Returns false when the script
// cannot be read.
bool RunScript(UStringView scriptPath, const Trace& trace);

}  // namespace platform::cmd
