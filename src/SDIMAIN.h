#pragma once
// The main window: the download folder, the proxy fields, one panel per installed component, the
// progress bar, the activity log and the status bar, under a File and a Help menu.
#include <chrono>
#include <cstdint>
#include <vector>

#include "InstallHelper.h"
#include "abcDialog.h"
#include "base/exception.h"
#include "crashreport/crash_report_events.h"
#include "network/net_ftp.h"
#include "network/net_http.h"
#include "platform/crypto.h"
#include "base/ustring.h"
#include "ui/actions.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/form.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

// The publisher's workstation: the only one that posts the updater's build and uses no proxy.
inline constexpr UStringView PublisherComputerName = u"HERON";

// This computer's name, asked afresh on every call; the empty text when it cannot be had.
UString GetComputerNameString();

class TSDIAppForm : public ui::TForm {
public:
    TSDIAppForm(ui::TComponent* owner, UString name = u"SDIAppForm");

    // Controls on the window.
    ui::TLabel* Label5;
    ui::TEdit* Edit1;
    ui::TButton* Button7;
    ui::TLabel* Label6;
    ui::TEdit* Edit2;
    ui::TEdit* Edit3;
    ui::TPanel* Panel1;
    ui::TPanel* Panel2;
    ui::TPanel* Panel3;
    ui::TLabel* Label4;
    ui::TProgressBar* ProgressBar1;
    ui::TMemo* Memo1;
    ui::TStatusBar* StatusBar;
    // Inside the panels.
    ui::TLabel* Label1;
    ui::TLabel* lblPLXVDate;
    ui::TLabel* lblPLXdllVDate;
    ui::TImage* Image8;
    ui::TButton* Button1;
    ui::TButton* Button4;
    ui::TLabel* Label2;
    ui::TLabel* lblTKRVDate;
    ui::TImage* Image7;
    ui::TButton* Button2;
    ui::TLabel* Label3;
    ui::TLabel* lblDVVDate;
    ui::TImage* Image3;
    ui::TButton* Button3;
    // Menus and actions.
    ui::TMainMenu* MainMenu1;
    ui::TMenuItem* File1;
    ui::TMenuItem* OpenDownloadFolder1;
    ui::TMenuItem* InstallPLXRemoteIcon1;
    ui::TMenuItem* RemoveDuplicateShortcuts1;
    ui::TMenuItem* FileExitItem;
    ui::TMenuItem* Help1;
    ui::TMenuItem* PostVersionDate1;
    ui::TMenuItem* GetVersionDate1;
    ui::TMenuItem* QuickSupport1;
    ui::TMenuItem* HelpAboutItem;
    ui::TActionList* ActionList1;
    ui::TAction* FileNew1;
    ui::TAction* FileOpen1;
    ui::TAction* FileSave1;
    ui::TAction* FileSaveAs1;
    ui::TAction* FileExit1;
    ui::TAction* EditCut1;
    ui::TAction* EditCopy1;
    ui::TAction* EditPaste1;
    ui::TAction* HelpAbout1;
    ui::TOpenDialog* OpenDialog;
    ui::TSaveDialog* SaveDialog;
    // The HTTP client every download goes through, with the proxy it starts with.
    TNetHTTP NetHTTP1;
    // Hears of every exception the crash reporter takes over.
    TCrashReportEvents* CrashReportEvents1;
    // The FTP client "Post Version Date" uploads with, set up for the publisher's account.
    TNetFTP NetFTP1;
    // The message box the commands share; made first at start-up.
    TabcMessageDialog* MessageDialog = nullptr;

    // How long a command waits for the install helper to finish.
    std::chrono::milliseconds HelperWaitLimit = kHelperWaitLimit;

    // The activity log: the only two things the commands do with it.
    void ClearLog() {
        Memo1->Clear();
        logUnpainted_ = true;
    }
    void Log(UStringView line) {
        Memo1->Append(line);
        logUnpainted_ = true;
    }

private:
    // The window as designed: every control, menu, action and handler in place.
    void CreateControls();
    void CreatePanels();
    void CreateMenus();
    void CreateActions();
    void ConnectHandlers();

    void FormCreate();
    // The proxy rule of the publisher's workstation, which reaches its server directly.
    void ApplyPublisherProxyRule();
    void ProbeComponents();
    void Button7Click();
    void OpenDownloadFolder1Click();
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSave1Execute();
    void FileExit1Execute();
    void HelpAbout1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    // Every exception the crash reporter takes over is written into the log.
    void CrashReportEvents1ExceptionNotify(const TCrashExceptionInfo& AExceptionInfo, bool& AHandle,
                                           bool& ACallNextHandler);
    // Start-up hands the crash reporter the settings it mails with.
    void OverrideCrashReportOptions();

public:
    // One of the four installed components.
    struct ComponentRow;

private:
    // The update commands.
    void ConnectUpdateButtons();
    void UpdateComponent(const ComponentRow& row);
    // Whether the server publishes another build than the installed one; failed tells a check
    // that could not be made from one that found the builds equal, published is the trimmed text
    // the server announced.
    bool IsUpdateAvailable(UStringView installedFile, UStringView versionFile, bool& failed, UString& published);
    // announcedVersion: the published text the update was found with, which the signed file must be.
    void DownloadAndInstall(UStringView fileName, UStringView subFolder, UStringView announcedVersion);
    // Raises unless the helper ended well and the install target now holds the signed bytes.
    void ConfirmInstalled(UStringView fileName, UStringView target, const platform::Sha256Digest& signedDigest,
                          const HelperRun& run);
    void GetVersionDate1Click();
    // Publishing the updater's own build.
    void PostVersionDate1Click();
    void WriteVersionFile(UStringView build);
    void SetUpPublishing();
    void ApplyFtpSiteOverrides();
    void NetHTTP1Work(TWorkMode mode, std::int64_t workCount);
    // The whole body of a file of the update folder.
    std::string Fetch(UStringView fileName);
    void SetUpdateButtonsEnabled(bool enabled);

    // The maintenance commands.
    void ConnectMaintenanceCommands();
    void InstallPLXRemoteIcon1Click();
    void RemoveDuplicateShortcuts1Click();
    void QuickSupport1Click();

    UString ReadVersionInfo(const std::vector<UString>& keys, UStringView fileName) const;
    ui::TEdit* FocusedEdit() const;

    // The log changed since a transfer last painted it.
    bool logUnpainted_ = true;
};
