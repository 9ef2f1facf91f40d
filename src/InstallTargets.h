#pragma once
// What the elevated install step may change, and nothing else: the four components below the
// installation root, the remote-icon installer it runs, and the three Start-menu shortcuts it
// deletes. The window and the install helper read the same lists, so a name the helper is handed
// means the same file to both.
#include <array>

#include "base/ustring.h"

// Where the components are installed: this, a sub-folder, "\" and the file's name.
inline constexpr UStringView InstallRoot = u"C:\\Program Files (x86)\\vorl\\";

struct ComponentFile {
    UStringView versionFile;   // in the update folder: the published build
    UStringView downloadFile;  // in the update folder, and the installed file's name
    UStringView subFolder;     // below the installation root

    // InstallRoot + sub-folder + "\" + file: where the component is installed and replaced.
    UString InstalledFile() const;
};

// In the order the window probes them. The DV application lives in the TKR folder.
inline constexpr std::array<ComponentFile, 4> kComponentFiles{{
    {u"PLXVersion.txt", u"plx.exe", u"plx"},
    {u"DLLVersion.txt", u"plxdll.dll", u"plx"},
    {u"TKRVersion.txt", u"tkr.exe", u"tkr"},
    {u"DVVersion.txt", u"dv.exe", u"tkr"},
}};

// The component whose download file is named so exactly; null for any other name.
const ComponentFile* ComponentNamed(UStringView downloadFile);

// The installer that adds the PLX remote icon to the Start menu, from the update folder, and the
// switches that run it without a window, a prompt or a message box.
inline constexpr UStringView kRemoteIconInstaller = u"InstPLXRIcon.exe";
inline constexpr UStringView kRemoteIconInstallerSwitches = u"/SP- /VERYSILENT /SUPPRESSMSGBOXES";

struct ShortcutLink {
    UStringView link;     // the whole path, compiled in
    UStringView logLine;  // what the window logs before it deletes the link
};

// Processed in this order; the helper is handed a row's number, 1 to 3.
inline constexpr std::array<ShortcutLink, 3> kShortcutLinks{{
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\PLX.lnk", u"Deleting shortcut PLX"},
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\TKR.lnk", u"Deleting shortcut TKR"},
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\DV.lnk", u"Deleting shortcut DV"},
}};
