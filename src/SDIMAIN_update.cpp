// The update commands: each update button, "Check for Update", the download and install step and
// the progress bar that follows every transfer.
#include "SDIMAIN.h"

#include "InstallHelper.h"
#include "PublisherSignature.h"
#include "SDIMAIN_components.h"
#include "VersionInfo.h"
#include "base/codepage.h"
#include "base/failure_text.h"
#include "base/format.h"
#include "base/strutils.h"
#include "install/install_check.h"
#include "network/memory_stream.h"
#include "network/save_download.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "signing/file_digest.h"
#include "ui/application.h"
#include "vorlConst.h"

using namespace ui;

void TSDIAppForm::ConnectUpdateButtons() {
    for (const ComponentRow& row : InstalledComponents())
        (this->*row.button)->OnClick = [this, &row] { UpdateComponent(row); };
}

void TSDIAppForm::UpdateComponent(const ComponentRow& row) {
    TButton* button = this->*row.button;
    TLabel* label = this->*row.buildLabel;
    DownloadDir = Edit1->Text();
    NetHTTP1.ProxyParams.ProxyServer = Edit2->Text();
    NetHTTP1.ProxyParams.ProxyPort = StrToInt(Edit3->Text());
    ClearLog();
    button->SetEnabled(false);
    bool failed = false;
    UString published;
    if (IsUpdateAvailable(row.file.InstalledFile(), row.file.versionFile, failed, published)) {
        label->SetBold(true);
        label->SetText(row.availableText);
        DownloadAndInstall(row.file.downloadFile, row.file.subFolder, published);
        label->SetBold(true);
        label->SetText(row.completeText);
    } else {
        label->SetText(failed ? u"Update check failed" : u"No update required");
    }
    button->SetEnabled(true);
}

std::string TSDIAppForm::Fetch(UStringView fileName) {
    TMemoryStream buffer;
    NetHTTP1.Get(UpdateBaseUrl() + UString(fileName), buffer);
    const auto bytes = buffer.Memory();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A check that cannot be made is no update, but says why in the log rather than passing for an
// up-to-date component.
bool TSDIAppForm::IsUpdateAvailable(UStringView installedFile, UStringView versionFile, bool& failed,
                                    UString& published) {
    const UString installed = ReadVersionInfo(kVersionKeys, installedFile);
    try {
        published = Trim(FromAnsi(Fetch(versionFile)));
        Log(u"Build " + published + u" available");
        return published != Trim(installed);
    } catch (const Exception& e) {
        Log(FailureLogText(e.Message()));
    } catch (const std::exception& e) {
        Log(FailureLogText(FromUtf8(e.what())));
    }
    failed = true;
    return false;
}

// The download is checked against its signature as it arrives, and against the version it was
// announced with once it is saved; only then is the install helper asked to put it in place, which
// checks it all again in a folder only administrators write.
void TSDIAppForm::DownloadAndInstall(UStringView fileName, UStringView subFolder, UStringView announcedVersion) {
    const UString file(fileName);
    const UString downloaded = DownloadDir + u"\\" + file;
    platform::DeleteFile(downloaded);
    ProgressBar1->SetPosition(0);
    Repaint();  // the cleared log and bold label, before the wait

    struct BarReset {
        TProgressBar* bar;
        ~BarReset() { bar->SetPosition(0); }
    } barReset{ProgressBar1};
    TDownloadStream buffer;
    TDigestStream received(buffer);
    Log(u"Downloading " + file);
    NetHTTP1.Get(UpdateBaseUrl() + file, received);
    const SignatureFile signature = CheckPublisherSignature(NetHTTP1, file, received);
    Log(u"Saving to file...");
    SaveDownload(buffer, downloaded);
    Log(file + u" saved...");
    // A save that leaves no file would hand the helper nothing.
    if (!platform::FileExists(downloaded))
        throw EFCreateError(Format(u"%s was not saved: there is no file \"%s\" after writing it.",
                                   {file, platform::FullPathName(downloaded)}));
    if (const auto refused = InstallRefusalFor(file, signature, announcedVersion, downloaded))
        throw EInstallStepError(refused->message);
    Log(u"Creating update command...");
    const UString target = UString(InstallRoot) + UString(subFolder) + u"\\" + file;
    const UString helper = InstallHelperPath(file + u" was not installed");
    const HelperCommand command = HelperCommand::Component(file, announcedVersion);
    const HelperPayload payload{SignatureFileText(signature), downloaded};
    Log(u"Executing update command...Prompt may need action");
    const HelperRun run = RunInstallHelper(*this, helper, command, &payload, HelperWaitLimit, u"the install of " + file);
    ConfirmInstalled(file, target, signature.digest, run);
    Log(u"Update command executed...");
    Log(u"Cleaning up...");
    Log(u"Temp Files deleted...");
    Log(u"Application " + file + u" Updated...");
}

// What counts is the file the user runs, and that it holds the bytes the publisher signed, not
// what the helper said of its work.
void TSDIAppForm::ConfirmInstalled(UStringView fileName, UStringView target, const platform::Sha256Digest& signedDigest,
                                   const HelperRun& run) {
    const std::uint32_t installerExitCode = run.reply ? run.reply->installerExitCode : 0;
    if (run.exitCode != static_cast<std::uint32_t>(InstallOutcome::Done))
        throw EInstallStepError(HelperOutcomeMessage(run.exitCode, {fileName, target, installerExitCode}));
    if (!platform::FileExists(target))
        throw EInstallStepError(Format(u"%s was not installed: there is no file \"%s\".", {fileName, target}));
    platform::Sha256Digest installed{};
    try {
        installed = DigestOfFile(target);
    } catch (const EStreamError& e) {
        throw EInstallStepError(Format(u"%s is not confirmed as installed: %s", {fileName, e.Message()}));
    }
    if (installed != signedDigest)
        throw EInstallStepError(Format(u"%s was not installed: the file \"%s\" is not the one %s.sig was made for.",
                                       {fileName, target, fileName}));
}

void TSDIAppForm::SetUpdateButtonsEnabled(bool enabled) {
    for (TButton* button : {Button1, Button2, Button3, Button4}) button->SetEnabled(enabled);
}

void TSDIAppForm::GetVersionDate1Click() {
    ClearLog();
    const UString own = Trim(ReadVersionInfo(kVersionKeys, platform::ModuleFileName()));
    Log(u"This Build: " + own);
    const UString server = Trim(FromAnsi(Fetch(u"vUpdateVersion.txt")));
    Log(u"Server Build: " + server);
    const bool differs = server != own;
    Log(differs ? u"New Version is available - update before proceeding" : u"Version is up to date");
    SetUpdateButtonsEnabled(!differs);
}

// The transfer keeps the program from painting, so what it shows of the transfer is painted at
// once: the activity log, whose last line says what is being fetched, when it has changed (a
// paint at every block would cost a download in the window as much again as the bar's), and the
// bar, which moves with transfers that announce their length and leaves the others alone.
void TSDIAppForm::NetHTTP1Work(TWorkMode, std::int64_t workCount) {
    if (logUnpainted_) {
        Memo1->Repaint();
        logUnpainted_ = false;
    }
    const TNetHTTPResponse& response = NetHTTP1.Response;
    if (ContainsIgnoringCase(response.TransferEncoding, u"chunked") || response.ContentLength <= 0) return;
    ProgressBar1->SetPosition(static_cast<std::int32_t>(100 * workCount / response.ContentLength));
    ProgressBar1->Repaint();
}
