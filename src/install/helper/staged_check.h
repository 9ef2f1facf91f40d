#pragma once
// Whether what was staged may be installed: its signature file verifies with the publisher's key
// built into the helper and names this file, it was made for exactly the staged bytes, and the
// versions and times agree (install_rules.h).
#include <optional>
#include <string_view>
#include <variant>

#include "base/ustring.h"
#include "install/helper/staged_file.h"
#include "install/install_outcome.h"
#include "signing/signature_file.h"

// The verified signature file, or the outcome that refuses the file: NotSigned, ChangedOnTheWay,
// or a refusal of InstallRefusal. announcedVersion is none for the remote-icon installer.
std::variant<SignatureFile, InstallOutcome> CheckStaged(UStringView file, std::string_view signatureFile,
                                                        const StagedFile& staged,
                                                        std::optional<UStringView> announcedVersion);
