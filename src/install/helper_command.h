#pragma once
// What the window asks of the install helper, as the helper's command line carries it: a name
// from the fixed lists of InstallTargets.h, for a component the version text that announced its
// update, and the name of the channel the window hands the bytes through. Never a path.
//
//   component FILE VERSION CHANNEL   install the component whose download file is FILE
//   installer FILE CHANNEL           run the remote-icon installer FILE
//   shortcut ROW                     delete the Start-menu link of row 1, 2 or 3
#include <optional>
#include <vector>

#include "base/ustring.h"

struct HelperCommand {
    enum class Kind { Component, Installer, Shortcut };

    Kind kind = Kind::Component;
    UString file;              // Component, Installer
    UString announcedVersion;  // Component: the trimmed version text
    UString channel;           // Component, Installer: named once the channel is open
    int shortcutRow = 0;       // Shortcut: 1 to 3

    static HelperCommand Component(UStringView file, UStringView announcedVersion);
    static HelperCommand Installer(UStringView file);
    static HelperCommand Shortcut(int row);
};

// The command's arguments.
std::vector<UString> HelperArguments(const HelperCommand& command);

// The command the arguments give; nothing for any other form, a row out of range included. The
// names are not looked up here: the helper refuses one it does not know.
std::optional<HelperCommand> ParseHelperArguments(const std::vector<UString>& arguments);
