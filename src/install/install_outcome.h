#pragma once
// How the install helper's work ended: its exit code, one value for each reason it refuses or
// fails, and what the window tells the user of each.
#include <cstdint>

#include "base/ustring.h"

enum class InstallOutcome : std::uint32_t {
    Done = 0,
    Failed = 1,               // by something it did not foresee (a damaged registry file, say)
    BadCommandLine = 2,       // not one of the helper's command forms
    UnknownTarget = 3,        // a name the fixed lists do not hold
    NotReceived = 4,          // the channel could not be opened, broke, or ended early
    NotSigned = 5,            // the signature file is malformed, of another file, or not the publisher's
    ChangedOnTheWay = 6,      // the staged bytes are not those the signature file was made for
    VersionNotAnnounced = 7,  // the signed version is not the one the update was announced with
    FileVersionDiffers = 8,   // the file's own FileVersion is not its signed version
    OlderThanInstalled = 9,   // signed before the build installed last
    CannotStage = 10,         // the staging file could not be written beside the target
    InUse = 11,               // the target could not be replaced
    NotRecorded = 12,         // installed, but the time of signing could not be recorded
    TimedOut = 13,            // the helper's time ran out
    InstallerNotStarted = 14,
    InstallerFailed = 15,     // the installer ended with an exit code other than 0
    LinkNotDeleted = 16,
};

// What the window knows of a run of the helper when it tells the user how it ended.
struct HelperRunFacts {
    UStringView file;    // the download file, or the shortcut's whole path
    UStringView target;  // the installed file, or the shortcut's path
    std::uint32_t installerExitCode = 0;
};

// The message for a helper that ended with this exit code, other than Done: it names the file and
// the reason, e.g. "plx.exe was not installed: the file "C:\...\plx.exe" could not be replaced. It
// may be in use." An exit code the helper never gives (it crashed, say) is said as such.
UString HelperOutcomeMessage(std::uint32_t exitCode, const HelperRunFacts& facts);
