#pragma once
// What a signed file must also be before it is installed: the version its update was announced
// with, the version it says of itself, and no older than the build installed last. The window
// checks it before it asks for elevation, with what it downloaded; the helper again, with what it
// staged, and only the helper's check counts.
#include <optional>
#include <string_view>

#include "base/ustring.h"
#include "install/install_outcome.h"

struct InstallFacts {
    UStringView file;                              // the download file's name
    UStringView signedVersion;                     // of the verified signature file
    std::string_view signedIssued;                 // of the verified signature file
    std::optional<UStringView> announcedVersion;   // trimmed; none for the remote-icon installer
    UStringView fileVersion;                       // the file's own FileVersion, trimmed
    std::optional<std::string_view> recordedIssued;  // at the last install of this file name
};

// VersionNotAnnounced, FileVersionDiffers or OlderThanInstalled, in that order of checking;
// nothing when the file may be installed. Signed at the same time as the build installed last is
// no older: the same build may be installed again.
std::optional<InstallOutcome> InstallRefusal(const InstallFacts& facts);

// The message for a refusal found with these facts: the file, and the two versions or times that
// differ, e.g. "plx.exe was not installed: it is signed as version 1.0.0.14, but version 1.0.0.16
// was announced."
UString RefusalMessage(InstallOutcome refusal, const InstallFacts& facts);
