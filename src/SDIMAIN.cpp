// The main window's start-up and its own small commands: Save, Open Download Folder, Exit, the
// file dialogs and the clipboard keys.
#include "SDIMAIN.h"

#include <array>

#include "About.h"
#include "Reg.h"
#include "SDIMAIN_components.h"
#include "VersionInfo.h"
#include "base/failure_text.h"
#include "base/strutils.h"
#include "crashreport/crash_options.h"
#include "platform/computer_name.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "ui/application.h"
#include "vorlConst.h"

using namespace ui;

// The buffer starts all zeros and the name is read up to its first zero; a failed call gives the
// empty text, which never matches the publisher's name, so such a machine is treated like any
// other.
UString GetComputerNameString() {
    std::array<char16_t, 256> buffer{};
    std::uint32_t size = 256;
    if (!platform::GetComputerName(buffer, size)) return {};
    return UString(buffer.data());
}

UString TSDIAppForm::ReadVersionInfo(const std::vector<UString>& keys, UStringView fileName) const {
    return ::ReadVersionInfo(keys, fileName);
}

// LoadSettings must come before Edit1 and the crash-report options, which read what it fills; the
// proxy fields are then shown as empty text and port 0, whatever proxy the HTTP client holds.
void TSDIAppForm::FormCreate() {
    MessageDialog = &Make<TabcMessageDialog>();
    LoadSettings();
    // Only the publisher's workstation sees "Post Version Date"; the menu item is designed hidden.
    PostVersionDate1->SetVisible(GetComputerNameString() == PublisherComputerName);
    Edit1->SetText(DownloadDir);
    ClearLog();
    OverrideCrashReportOptions();
    ApplyPublisherProxyRule();
    Edit2->SetText(u"");
    Edit3->SetText(u"0");
    ProbeComponents();
}

void TSDIAppForm::ProbeComponents() {
    // Every row gets its button enabled or disabled; the presence label is set either way when the
    // row has one, and the build label only when the file exists, so a missing component keeps the
    // designed "Version Date" text.
    for (const ComponentRow& row : InstalledComponents()) {
        const UString file = row.file.InstalledFile();
        const bool installed = platform::FileExists(file);
        if (row.presenceLabel) (this->*row.presenceLabel)->SetText(installed ? row.foundText : row.missingText);
        (this->*row.button)->SetEnabled(installed);
        if (installed) (this->*row.buildLabel)->SetText(UString(row.buildPrefix) + ReadVersionInfo(kVersionKeys, file));
    }
}

void TSDIAppForm::ApplyPublisherProxyRule() {
    if (GetComputerNameString() != PublisherComputerName) return;
    NetHTTP1.ProxyParams.ProxyPort = 0;
    NetHTTP1.ProxyParams.ProxyServer.clear();
}

void TSDIAppForm::Button7Click() {
    // The proxy comes from the two fields, then the publisher rule clears it again on that
    // workstation; only DownloadDir is stored, so the proxy is not kept and start-up begins again
    // from the designed one.
    DownloadDir = Edit1->Text();
    CurrentCrashReportOptions().SetOutputPath(DownloadDir);
    NetHTTP1.ProxyParams.ProxyServer = Edit2->Text();
    NetHTTP1.ProxyParams.ProxyPort = StrToInt(Edit3->Text());
    ApplyPublisherProxyRule();
    SaveSettings();
}

void TSDIAppForm::OpenDownloadFolder1Click() {
    platform::ShellExecute(Handle(), u"explore", DownloadDir, u"", u"", platform::SW_SHOW);
}

void TSDIAppForm::FileNew1Execute() {}

void TSDIAppForm::FileOpen1Execute() { OpenDialog->Execute(); }

void TSDIAppForm::FileSave1Execute() { SaveDialog->Execute(); }

void TSDIAppForm::FileExit1Execute() { Close(); }

// The box made at start-up, with what it read then.
void TSDIAppForm::HelpAbout1Execute() {
    if (AboutBox) AboutBox->ShowModal();
}

// Null when the focused control is not a TEdit, so Cut, Copy and Paste then do nothing.
TEdit* TSDIAppForm::FocusedEdit() const { return dynamic_cast<TEdit*>(ActiveControl()); }

void TSDIAppForm::EditCut1Execute() {
    if (TEdit* edit = FocusedEdit()) edit->CutToClipboard();
}

void TSDIAppForm::EditCopy1Execute() {
    if (TEdit* edit = FocusedEdit()) edit->CopyToClipboard();
}

void TSDIAppForm::EditPaste1Execute() {
    if (TEdit* edit = FocusedEdit()) edit->PasteFromClipboard();
}

// The message goes in unchanged: a message with line breaks fills several lines of the log.
void TSDIAppForm::CrashReportEvents1ExceptionNotify(const TCrashExceptionInfo& AExceptionInfo, bool&, bool&) {
    Log(FailureLogText(AExceptionInfo.ExceptionMessage));
}

void TSDIAppForm::OverrideCrashReportOptions() {
    TCrashReportModuleOptions& options = CurrentCrashReportOptions();
    options.SetOutputPath(DownloadDir);
    options.SetSendSMTPClientHost(SmtpHost.ToString());
    options.SetSendSMTPClientLogin(SmtpUserId.ToString());
    options.SetSendSMTPClientPassword(SmtpPassword.ToString());
    options.SetEMailSendMode(SMTPClientSenderName);
    options.SetExceptionDialogType(u"");
}
