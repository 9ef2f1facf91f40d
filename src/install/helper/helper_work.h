#pragma once
// The three kinds of work the install helper does, each for one command of its command line, each
// ending in an outcome that becomes the helper's exit code.
#include "install/helper/helper_time.h"
#include "install/helper_command.h"
#include "install/install_outcome.h"

// Receives a component, checks it beside the installed file and puts it in that file's place.
InstallOutcome InstallComponent(const HelperCommand& command, HelperDeadline deadline);

// Receives the remote-icon installer, checks it in a folder of the helper's own below the
// installation root and runs it there silently, waiting for it.
InstallOutcome RunRemoteIconInstaller(const HelperCommand& command, HelperDeadline deadline);

// Deletes the Start-menu link of the command's row.
InstallOutcome DeleteShortcut(const HelperCommand& command);
