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

// The path with a relative one completed by the current folder, as GetFullPathNameW gives it:
// the text a message names a file by.
UString FullPathName(UStringView path);

}  // namespace platform
