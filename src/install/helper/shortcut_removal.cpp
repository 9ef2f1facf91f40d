// A Start-menu link of the fixed list, named by its row: the helper deletes nothing else.
#include "InstallTargets.h"
#include "install/helper/helper_work.h"
#include "platform/files.h"

InstallOutcome DeleteShortcut(const HelperCommand& command) {
    const UStringView link = kShortcutLinks.at(static_cast<std::size_t>(command.shortcutRow - 1)).link;
    platform::DeleteFile(link);
    return platform::FileExists(link) ? InstallOutcome::LinkNotDeleted : InstallOutcome::Done;
}
