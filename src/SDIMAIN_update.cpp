// The update commands: each update button, "Check for Update", the download and install step and
// the progress bar that follows every transfer.
#include "SDIMAIN.h"

#include "CommandScript.h"
#include "FileCompare.h"
#include "PublisherSignature.h"
#include "SDIMAIN_components.h"
#include "VersionInfo.h"
#include "base/codepage.h"
#include "base/failure_text.h"
#include "base/format.h"
#include "base/strutils.h"
#include "network/memory_stream.h"
#include "network/save_download.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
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
    if (IsUpdateAvailable(row.InstalledFile(), row.versionFile, failed)) {
        label->SetBold(true);
        label->SetText(row.availableText);
        DownloadAndInstall(row.downloadFile, row.subFolder);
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
bool TSDIAppForm::IsUpdateAvailable(UStringView installedFile, UStringView versionFile, bool& failed) {
    const UString installed = ReadVersionInfo(kVersionKeys, installedFile);
    try {
        const UString published = Trim(FromAnsi(Fetch(versionFile)));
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

void TSDIAppForm::DownloadAndInstall(UStringView fileName, UStringView subFolder) {
    const UString file(fileName);
    const UString downloaded = DownloadDir + u"\\" + file;
    const UString script = DownloadDir + u"\\update.bat";
    platform::DeleteFile(downloaded);
    platform::DeleteFile(script);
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
    CheckPublisherSignature(NetHTTP1, file, received);
    Log(u"Saving to file...");
    SaveDownload(buffer, downloaded);
    Log(file + u" saved...");
    // A save that leaves no file would have the script copy nothing.
    if (!platform::FileExists(downloaded))
        throw EFCreateError(Format(u"%s was not saved: there is no file \"%s\" after writing it.",
                                   {file, platform::FullPathName(downloaded)}));
    Log(u"Creating update command...");
    const UString target = UString(InstallRoot) + UString(subFolder) + u"\\" + file;
    WriteCopyScript(script, downloaded, target);
    Log(u"Executing update command...Prompt may need action");
    const std::uint32_t exitCode = RunCommandScript(*this, script, CommandScriptWaitLimit, u"the install of " + file);
    ConfirmInstalled(file, downloaded, target, exitCode);
    Log(u"Update command executed...");
    Log(u"Cleaning up...");
    Log(u"Temp Files deleted...");
    Log(u"Application " + file + u" Updated...");
}

// What counts is the file the user runs, not the script's exit code: a copy over a component in
// use fails, and a command processor that misreads a path may copy nothing and say little.
void TSDIAppForm::ConfirmInstalled(UStringView fileName, UStringView downloaded, UStringView target,
                                   std::uint32_t exitCode) {
    const auto code = static_cast<std::int64_t>(exitCode);
    if (!platform::FileExists(target)) {
        throw ECommandScriptError(Format(u"%s was not installed: there is no file \"%s\". The update command ended "
                                         u"with exit code %d.",
                                         {fileName, target, code}));
    }
    try {
        if (SameFileContent(downloaded, target)) return;
    } catch (const EStreamError& e) {
        throw ECommandScriptError(Format(u"%s is not confirmed as replaced: %s It may be in use; the update command "
                                         u"ended with exit code %d.",
                                         {fileName, e.Message(), code}));
    }
    throw ECommandScriptError(Format(u"%s was not replaced: the installed file \"%s\" is not the downloaded one. It "
                                     u"may be in use; the update command ended with exit code %d.",
                                     {fileName, target, code}));
}

void TSDIAppForm::WriteCopyScript(UStringView scriptPath, UStringView source, UStringView target) {
    WriteCommandScript(scriptPath, {u"Copy \"" + ScriptablePath(scriptPath, source) + u"\" \"" +
                                        ScriptablePath(scriptPath, target) + u"\" /Y"});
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
