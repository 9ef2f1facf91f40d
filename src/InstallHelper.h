#pragma once
// The window's side of the install helper (install/helper/): where the program finds it, and one
// run of it, elevated, with the file it is to install handed over on the way. Every step that
// changes what only administrators may goes through it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/exception.h"
#include "base/ustring.h"
#include "install/helper_command.h"
#include "install/install_wire.h"
#include "install/time_limits.h"

namespace ui {
class TForm;
}

// A helper that is missing, that ended in a way that installed nothing, or whose work is not so
// afterwards. The message names the file and the reason.
class EInstallStepError : public Exception {
public:
    using Exception::Exception;
};

// The helper's full path. A build for users takes it from the folder the installer recorded for the
// machine, which only administrators write; a test or demonstration build from beside the running
// program, or from the build's own folder for a test program elsewhere in it (VORL_INSTALL_HELPER
// names another). Raises EInstallStepError, naming the path and that unconfirmed (e.g. "plx.exe
// was not installed") is the consequence, when there is no helper.
UString InstallHelperPath(UStringView consequence);

// The helper in the folder the installer recorded for the machine, where a build for users looks
// for it; empty when no folder is recorded.
UString HelperInInstallFolder();

// What the window hands the helper: the text of the verified signature file, and the file whose
// bytes are installed (the window's own download).
struct HelperPayload {
    std::string signatureFile;
    UString file;
};

struct HelperRun {
    std::uint32_t exitCode = 0;
    std::optional<Reply> reply;  // none from a helper that ended before it replied
};

// Runs the helper at helperPath elevated with the command and waits for it to end, painting every
// window all along but taking no input, so no other command starts meanwhile. With a payload, a
// fresh channel is named in the command and the payload handed over on it while the helper runs.
// A refused prompt or a helper that cannot start raises EOSError "Cannot run "%s". %s" at once; a
// helper still running after limit raises EInstallStepError saying that unconfirmed (e.g. "the
// install of plx.exe") is not confirmed.
HelperRun RunInstallHelper(ui::TForm& owner, UStringView helperPath, HelperCommand command,
                           const HelperPayload* payload, std::chrono::milliseconds limit, UStringView unconfirmed);
