#pragma once
// Folders the program finds or makes: the user's application-data folder, a folder path made
// whole, the folder of the program's own file.
#include <vector>

#include "base/ustring.h"

namespace platform {

// The roaming application-data folder of the current user, as a Windows path
// ("C:\users\<user>\AppData\Roaming"), shaped like SHGetFolderPathW(CSIDL_APPDATA).
UString AppDataFolder();

// Creates the folder and every missing folder above it; true when it exists afterwards. The
// folders it made are appended to created, outermost first, when created is given.
bool ForceDirectories(UStringView path, std::vector<UString>* created = nullptr);

// Removes the folder when it is empty; true when it is gone.
bool RemoveEmptyFolder(UStringView path);

}  // namespace platform
