#pragma once
// What the machine keeps of the install helper's work, in HKEY_LOCAL_MACHINE\Software\vorl\Updater
// (which only administrators change and every user reads): for each download file name, the time
// its installed build was signed ("plx.exe" = "2026-12-14T05:37:56Z"), so that no build signed
// earlier is installed over it; and the folder the installer put the program in. The times stay
// when the program is uninstalled.
#include <optional>
#include <string>
#include <string_view>

#include "base/ustring.h"

inline constexpr UStringView kMachineKey = u"Software\\vorl\\Updater";
inline constexpr UStringView kInstallFolderValue = u"InstallFolder";

// The time recorded for the file; nothing when none is, or when the value is not such a time.
std::optional<std::string> RecordedIssued(UStringView file);

// Records the time for the file. Raises ERegistryException when it cannot (a user who is not an
// administrator, say).
void RecordIssued(UStringView file, std::string_view issued);

// The folder the installer recorded; nothing when the program was not installed by it.
std::optional<UString> RecordedInstallFolder();
