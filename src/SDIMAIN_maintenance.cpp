// The maintenance commands: installing the remote icon, removing the Start-menu shortcuts and
// starting the remote-support program.
#include "SDIMAIN.h"

#include "InstallHelper.h"
#include "InstallTargets.h"
#include "PublisherSignature.h"
#include "base/format.h"
#include "install/install_check.h"
#include "network/download_stream.h"
#include "network/save_download.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "vorlConst.h"

namespace {

// A bare name: the program is looked for in the current folder, not beside the updater.
constexpr UStringView kQuickSupportProgram = u"TeamViewerQS_en-idcr5mw2kq.exe";

bool Done(const HelperRun& run) { return run.exitCode == static_cast<std::uint32_t>(InstallOutcome::Done); }

}  // namespace

void TSDIAppForm::ConnectMaintenanceCommands() {
    InstallPLXRemoteIcon1->OnClick = [this] { InstallPLXRemoteIcon1Click(); };
    RemoveDuplicateShortcuts1->OnClick = [this] { RemoveDuplicateShortcuts1Click(); };
    QuickSupport1->OnClick = [this] { QuickSupport1Click(); };
}

// The whole installer has arrived, and its signature verified, before its file is written: a
// download that fails or is not the publisher's leaves the earlier installer as it was, and runs
// nothing. The helper runs the installer from a folder of its own, once it has checked it there,
// and waits for it.
void TSDIAppForm::InstallPLXRemoteIcon1Click() {
    const UString file(kRemoteIconInstaller);
    ClearLog();
    TDownloadStream buffer;
    TDigestStream received(buffer);
    Log(u"Downloading install file....");
    NetHTTP1.Get(UpdateBaseUrl() + file, received);
    const SignatureFile signature = CheckPublisherSignature(NetHTTP1, file, received);
    Log(u"Saving to file...");
    const UString installer = DownloadDir + u"\\" + file;
    SaveDownload(buffer, installer);
    Log(u"Install file saved...");
    if (const auto refused = InstallRefusalFor(file, signature, std::nullopt, installer))
        throw EInstallStepError(refused->message);
    const UString helper = InstallHelperPath(u"The remote icon was not added");
    const HelperPayload payload{SignatureFileText(signature), installer};
    const HelperRun run = RunInstallHelper(*this, helper, HelperCommand::Installer(file), &payload,
                                           HelperWaitLimit, u"the install of the remote icon");
    if (!Done(run)) {
        const std::uint32_t installerExitCode = run.reply ? run.reply->installerExitCode : 0;
        throw EInstallStepError(HelperOutcomeMessage(run.exitCode, {file, {}, installerExitCode}));
    }
    Log(u"Remote Icon Added to Program Group...");
}

// One elevated run of the helper for each link there is, each deleting the link of its row.
void TSDIAppForm::RemoveDuplicateShortcuts1Click() {
    ClearLog();
    Repaint();
    for (std::size_t row = 0; row < kShortcutLinks.size(); ++row) {
        const UStringView link = kShortcutLinks[row].link;
        if (!platform::FileExists(link)) continue;
        Log(kShortcutLinks[row].logLine);
        const UString helper = InstallHelperPath(u"The shortcut \"" + UString(link) + u"\" was not deleted");
        const HelperRun run = RunInstallHelper(*this, helper, HelperCommand::Shortcut(static_cast<int>(row + 1)), nullptr,
                                               HelperWaitLimit, u"the removal of " + UString(link));
        if (!Done(run)) throw EInstallStepError(HelperOutcomeMessage(run.exitCode, {link, link}));
        if (platform::FileExists(link))
            throw EInstallStepError(Format(u"The shortcut \"%s\" is still there after the install helper deleted it. "
                                           u"It may be in use.",
                                           {link}));
        Log(u"Delete executed... File left");
    }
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
