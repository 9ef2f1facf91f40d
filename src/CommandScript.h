#pragma once
// Command scripts: the small ".bat" files the commands write into the download folder and hand
// to the shell to run elevated, and the wait for the ones whose outcome a command checks.
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/exception.h"
#include "base/ustring.h"

namespace ui {
class TForm;
}

// How long a command waits for its script by default: the user may be reading the elevation
// prompt, and a large component takes a while to copy.
inline constexpr std::chrono::milliseconds kCommandScriptWaitLimit = std::chrono::minutes(5);

// A script whose work cannot be confirmed: it has not finished in time, or what it was to change
// is not so afterwards.
class ECommandScriptError : public Exception {
public:
    using Exception::Exception;
};

// A path as a command script is to carry it. The command processor reads a script in the OEM code
// page, so a path with a character that page cannot hold would name another file: that raises
// EFCreateError "Cannot create file "<script>". ..." naming both and the code page, before
// anything is written.
UString ScriptablePath(UStringView scriptPath, UStringView path);

// Writes the lines in one piece, each followed by CR LF, in the OEM code page without a
// byte-order mark, replacing any file of that name. Every "%" is written "%%", so that the
// command processor runs the lines as given whatever the paths in them hold. Raises
// EFCreateError "Cannot create file "%s". %s".
void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines);

// Runs the script elevated, its elevation prompt owned by the owner's window, and returns its
// exit code once it has ended. The window is painted first and all along the wait, but takes no
// input, so no other command starts meanwhile. A refused prompt or a script that cannot start
// raises EOSError "Cannot run "%s". %s" at once; a script still running after limit raises
// ECommandScriptError, saying that unconfirmed (a text such as "the install of plx.exe") is not
// confirmed.
std::uint32_t RunCommandScript(ui::TForm& owner, UStringView scriptPath, std::chrono::milliseconds limit,
                               UStringView unconfirmed);

// Starts the script elevated and leaves it running, for a script that waits for the user itself.
// A refused prompt or a script that cannot start raises as above.
void StartCommandScript(ui::TForm& owner, UStringView scriptPath);
