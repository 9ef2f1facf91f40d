#pragma once
// The command processor's stand-in: runs the line forms the system writes into command scripts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ustring.h"

namespace platform::cmd {

// Receives one line per command run, telling what it did ("ok" or the reason it failed).
using Trace = std::function<void(const std::string&)>;

// One line of a script as the interpreter takes it: its text, for the log, and its words once
// variables are expanded and quotes removed (none for an empty line).
struct ScriptLine {
    UString text;
    std::vector<UString> words;
};

// The lines of a script's bytes, in the OEM code page as the command processor reads them, each
// ending in LF or CR LF.
std::vector<ScriptLine> ReadScript(std::string_view bytes);

// Runs the script at a Windows path (read in the OEM code page) line by line, as the command
// processor would: "Copy "A" "B" /Y", "Del "A"", a quoted program with switches, "pause";
// "%%" stands for "%", "%NAME%" for the environment variable. Returns the script's exit code as
// the command processor gives it: the error level of its last command (0 when it went well, 1
// when it failed, a program's own exit code), and 1 when the script cannot be read.
int RunScript(UStringView scriptPath, const Trace& trace);

}  // namespace platform::cmd
