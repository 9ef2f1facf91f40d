#pragma once
// Where the Windows machine the program sees lives on this one.
#include <filesystem>

#include "base/ustring.h"

namespace platform {

// The prefix folder: VORL_PREFIX, else $XDG_DATA_HOME/vorl-updater, else
// ~/.local/share/vorl-updater. Created on first use.
std::filesystem::path Prefix();

// A Windows path as the program writes it, turned into a path of this machine:
// "X:\a\b" is <prefix>/drive_x/a/b, a relative path stays relative to the current folder,
// a path that is already absolute here ("/...") is taken as it is. Backslashes separate.
std::filesystem::path MapPath(UStringView windowsPath);

// The full path of a Windows path, as messages name a file: a path from a drive's root or a
// share stays as written; "\a" gains the current drive, C:; a relative path is put after the
// current folder, as "X:\..." when that folder lies on one of the prefix's drives, else as this
// machine names it, with "/" for every separator, as in a path that is already absolute here.
UString FullPathName(UStringView windowsPath);

}  // namespace platform
