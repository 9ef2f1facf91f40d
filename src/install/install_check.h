#pragma once
// The rules of install_rules.h applied to a verified signature file and a file on the disk: its own
// version read from it, the time of signing of the build installed last read from the machine's
// record. The window applies them to its download before it asks for elevation, the helper to
// what it staged.
#include <optional>

#include "base/ustring.h"
#include "install/install_outcome.h"
#include "signing/signature_file.h"

struct InstallRefused {
    InstallOutcome outcome;
    UString message;  // RefusalMessage
};

// Why the file named file, at path and signed as signature, may not be installed; nothing when it
// may. announcedVersion is the trimmed version text of its update, none for the installer.
std::optional<InstallRefused> InstallRefusalFor(UStringView file, const SignatureFile& signature,
                                                std::optional<UStringView> announcedVersion, UStringView path);
