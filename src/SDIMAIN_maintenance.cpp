// The maintenance commands: installing the remote icon, removing the Start-menu shortcuts and
// starting the remote-support program.
#include "SDIMAIN.h"

#include "CommandScript.h"
#include "PublisherSignature.h"
#include "base/format.h"
#include "network/download_stream.h"
#include "network/save_download.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "vorlConst.h"

namespace {

constexpr UStringView kInstallerFile = u"InstPLXRIcon.exe";
constexpr UStringView kInstallerSwitches = u"/SP- /VERYSILENT /SUPPRESSMSGBOXES";
// A bare name: the program is looked for in the current folder, not beside the updater.
constexpr UStringView kQuickSupportProgram = u"TeamViewerQS_en-idcr5mw2kq.exe";

struct Shortcut {
    UStringView link;
    UStringView logLine;
    UStringView scriptName;
};

constexpr Shortcut kShortcuts[] = {
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\PLX.lnk", u"Deleting shortcut PLX",
     u"\\delshortcut1.bat"},
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\TKR.lnk", u"Deleting shortcut TKR",
     u"\\delshortcut2.bat"},
    {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\DV.lnk", u"Deleting shortcut DV",
     u"\\delshortcut3.bat"},
};

}  // namespace

void TSDIAppForm::ConnectMaintenanceCommands() {
    InstallPLXRemoteIcon1->OnClick = [this] { InstallPLXRemoteIcon1Click(); };
    RemoveDuplicateShortcuts1->OnClick = [this] { RemoveDuplicateShortcuts1Click(); };
    QuickSupport1->OnClick = [this] { QuickSupport1Click(); };
}

// The whole installer has arrived, and its signature verified, before its file is written: a
// download that fails or is not the publisher's leaves the earlier installer and script as they
// were, and runs nothing.
void TSDIAppForm::InstallPLXRemoteIcon1Click() {
    ClearLog();
    TDownloadStream buffer;
    TDigestStream received(buffer);
    Log(u"Downloading install file....");
    NetHTTP1.Get(UpdateBaseUrl() + UString(kInstallerFile), received);
    CheckPublisherSignature(NetHTTP1, kInstallerFile, received);
    Log(u"Saving to file...");
    const UString installer = DownloadDir + u"\\" + UString(kInstallerFile);
    SaveDownload(buffer, installer);
    Log(u"Install file saved...");
    const UString script = DownloadDir + u"\\installRIcon.bat";
    WriteCommandScript(script,
                       {u"\"" + ScriptablePath(script, installer) + u"\"  " + UString(kInstallerSwitches), u"pause"});
    // The script ends waiting for a key in its console, so nothing here waits for it.
    StartCommandScript(*this, script);
    Log(u"Remote Icon Added to Program Group...");
}

void TSDIAppForm::RemoveDuplicateShortcuts1Click() {
    ClearLog();
    Repaint();
    for (const Shortcut& shortcut : kShortcuts) {
        if (!platform::FileExists(shortcut.link)) continue;
        Log(shortcut.logLine);
        const UString script = DownloadDir + UString(shortcut.scriptName);
        WriteDeleteScript(script, shortcut.link);
        Log(u"Batch File created");
        const std::uint32_t exitCode =
            RunCommandScript(*this, script, CommandScriptWaitLimit, u"the removal of " + UString(shortcut.link));
        if (platform::FileExists(shortcut.link)) {
            throw ECommandScriptError(Format(u"The shortcut \"%s\" is still there after its delete command. It may be "
                                             u"in use; the delete command ended with exit code %d.",
                                             {shortcut.link, static_cast<std::int64_t>(exitCode)}));
        }
        Log(u"Delete executed... File left");
    }
}

void TSDIAppForm::WriteDeleteScript(UStringView scriptPath, UStringView target) {
    WriteCommandScript(scriptPath, {u"Del \"" + ScriptablePath(scriptPath, target) + u"\""});
}

void TSDIAppForm::QuickSupport1Click() {
    if (platform::FileExists(kQuickSupportProgram)) {
        platform::ShellExecute(Handle(), u"open", kQuickSupportProgram, u"", u"", platform::SW_SHOWNORMAL);
        return;
    }
    MessageDialog->SetCaption(u"File Not Found");
    MessageDialog->ButtonCaptions().Clear();
    MessageDialog->ButtonCaptions().Add(u"OK");
    MessageDialog->SetButtons({mbOK});
    MessageDialog->SetDlgType(mtError);
    MessageDialog->Message().Clear();
    MessageDialog->Message().Add(u"Quick Support application missing.");
    MessageDialog->Execute();
}
