// The main window as designed: names, places, texts, focus order, menus and actions.
#include "SDIMAIN.h"

#include "ui/application.h"

using namespace ui;

namespace {

// Each control is owned by owner and drawn inside parent; bounds are left, top, width and height
// relative to the parent, so panel contents are placed from the panel's corner.
template <class T>
T* Place(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView text = {}) {
    T& control = owner.Make<T>(parent, std::move(name));
    control.SetText(text);
    control.SetBoundsRect(bounds);
    return &control;
}

// A label sizes itself to its text from its designed corner, in its own font: the designed size is
// what the system's Tahoma gave, and another font draws the text wider or narrower.
TLabel* PlaceLabel(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView text,
                   bool bold = false) {
    // Bounds and boldness go before the text, so the size the text gives is measured from the
    // designed corner in the final font.
    TLabel& label = owner.Make<TLabel>(parent, std::move(name));
    label.SetBoundsRect(bounds);
    label.SetBold(bold);
    label.SetText(text);
    return &label;
}

TButton* PlaceButton(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView text,
                     int tabOrder) {
    TButton* button = Place<TButton>(owner, parent, std::move(name), bounds, text);
    button->SetTabOrder(tabOrder);
    return button;
}

TEdit* PlaceEdit(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView text, int tabOrder) {
    TEdit* edit = Place<TEdit>(owner, parent, std::move(name), bounds, text);
    edit->SetTabOrder(tabOrder);
    return edit;
}

// Every panel gets a lowered outer bevel and a place in its parent's tab order.
TPanel* PlacePanel(TComponent& owner, TWinControl* parent, UString name, TRect bounds, int tabOrder) {
    TPanel* panel = Place<TPanel>(owner, parent, std::move(name), bounds);
    panel->BevelOuter = TBevelCut::bvLowered;
    panel->SetTabOrder(tabOrder);
    return panel;
}

// Transparent, so the panel shows around the picture.
TImage* PlaceImage(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView picture) {
    TImage* image = Place<TImage>(owner, parent, std::move(name), bounds);
    image->Transparent = true;
    image->SetPicture(picture);
    return image;
}

}  // namespace

// The proxy host the HTTP client starts with, also the proxy field's text as designed.
constexpr UStringView DefaultProxyHost = u"proxy";

void TSDIAppForm::CreateControls() {
    SetText(u"vorl Updater");
    // The client area is 429 by 561; the full-width controls sit at left 16 with width 395, ending
    // 18 short of the right edge.
    SetClientSize(429, 561);
    Constraints = {445, 620, 445, 620};
    Position = TPosition::Default;
    Icon = u"app_icon";

    Label5 = PlaceLabel(*this, this, u"Label5", {16, 6, 118, 16}, u"Downloads Folder:", true);
    // Its designed text is replaced at start-up by the stored download folder.
    Edit1 = PlaceEdit(*this, this, u"Edit1", {16, 28, 395, 24}, u"Edit1", 1);
    Button7 = PlaceButton(*this, this, u"Button7", {16, 58, 75, 25}, u"Save", 2);
    Label6 = PlaceLabel(*this, this, u"Label6", {169, 61, 106, 16}, u"Proxy Server/Port:");
    // The designed proxy texts match what the constructor gives the HTTP client, but start-up
    // replaces them with empty text and 0, and Save copies whatever the fields then hold into the
    // client.
    Edit2 = PlaceEdit(*this, this, u"Edit2", {282, 58, 65, 24}, DefaultProxyHost, 8);
    Edit3 = PlaceEdit(*this, this, u"Edit3", {353, 58, 58, 24}, u"9090", 9);
    CreatePanels();
    Label4 = PlaceLabel(*this, this, u"Label4", {18, 259, 118, 16}, u"Download progress..");
    ProgressBar1 = Place<TProgressBar>(*this, this, u"ProgressBar1", {16, 280, 395, 17});
    Memo1 = Place<TMemo>(*this, this, u"Memo1", {16, 312, 395, 217});
    Memo1->SetTabOrder(4);
    Memo1->SetLines({u""});  // as designed; start-up clears it
    // Top is 561 - 19 = 542, so the status bar's 19 pixels end on the client area's bottom edge.
    StatusBar = Place<TStatusBar>(*this, this, u"StatusBar", {0, 561 - 19, 429, 19});
    // Focus starts in the download folder field.
    SetActiveControl(Edit1);
}

void TSDIAppForm::CreatePanels() {
    // The panels stack down the window: Panel1 from 94 to 158, Panel2 from 163 to 203, Panel3 from
    // 209 to 249, then the progress label at 259.
    Panel1 = PlacePanel(*this, this, u"Panel1", {16, 94, 395, 64}, 5);
    // This designed text, and Label2's and Label3's below, is overwritten at start-up by the found
    // or missing text of its component row.
    Label1 = PlaceLabel(*this, Panel1, u"Label1", {10, 5, 102, 16}, u"PLX Exe Available");
    // Replaced by "PLX Build: " and the build only when the file is installed; the next label does
    // the same for the reports DLL.
    lblPLXVDate = PlaceLabel(*this, Panel1, u"lblPLXVDate", {10, 24, 73, 16}, u"Version Date");
    lblPLXdllVDate = PlaceLabel(*this, Panel1, u"lblPLXdllVDate", {10, 43, 73, 16}, u"Version Date");
    Image8 = PlaceImage(*this, Panel1, u"Image8", {219, 5, 32, 32}, u"plx_logo");
    Button1 = PlaceButton(*this, Panel1, u"Button1", {259, 4, 123, 25}, u"Update PLX", 1);
    // Tab numbers here count within the panel: Update Reports, 0, comes before Update PLX, 1,
    // though it sits below it.
    Button4 = PlaceButton(*this, Panel1, u"Button4", {259, 35, 123, 25}, u"Update Reports", 0);

    Panel2 = PlacePanel(*this, this, u"Panel2", {16, 163, 395, 40}, 6);
    Label2 = PlaceLabel(*this, Panel2, u"Label2", {10, 5, 138, 16}, u"TKR / DV Exe Available");
    lblTKRVDate = PlaceLabel(*this, Panel2, u"lblTKRVDate", {10, 21, 73, 16}, u"Version Date");
    Image7 = PlaceImage(*this, Panel2, u"Image7", {219, 5, 32, 32}, u"tkr_logo");
    Button2 = PlaceButton(*this, Panel2, u"Button2", {259, 8, 123, 25}, u"Update TKR", 0);

    Panel3 = PlacePanel(*this, this, u"Panel3", {16, 209, 395, 40}, 7);
    Label3 = PlaceLabel(*this, Panel3, u"Label3", {10, 5, 138, 16}, u"TKR / DV Exe Available");
    lblDVVDate = PlaceLabel(*this, Panel3, u"lblDVVDate", {10, 21, 73, 16}, u"Version Date");
    Image3 = PlaceImage(*this, Panel3, u"Image3", {219, 5, 32, 32}, u"dv_icon");
    Button3 = PlaceButton(*this, Panel3, u"Button3", {259, 8, 123, 25}, u"Update DV", 0);
}

// Each action gets a name, category, caption and a hint whose two halves are split by a bar; six
// of them also get a shortcut.
void TSDIAppForm::CreateActions() {
    ActionList1 = &Make<TActionList>(u"ActionList1");
    TActionList& list = *ActionList1;
    FileNew1 = &list.Add(u"FileNew1", u"File", u"&New", u"New|Create a new file", TextToShortCut(u"Ctrl+N"), 6);
    FileOpen1 = &list.Add(u"FileOpen1", u"File", u"&Open", u"Open|Open a file", TextToShortCut(u"Ctrl+O"), 7);
    FileSave1 = &list.Add(u"FileSave1", u"File", u"&Save", u"Save|Save current file", TextToShortCut(u"Ctrl+S"), 8);
    FileSaveAs1 = &list.Add(u"FileSaveAs1", u"File", u"Save &As...", u"Save As|Save current file with different name");
    FileExit1 = &list.Add(u"FileExit1", u"File", u"E&xit", u"Exit|Exit application");
    EditCut1 = &list.Add(u"EditCut1", u"Edit", u"Cu&t", u"Cut|Cuts the selection and puts it on the Clipboard",
                         TextToShortCut(u"Ctrl+X"), 0);
    EditCopy1 = &list.Add(u"EditCopy1", u"Edit", u"&Copy", u"Copy|Copies the selection and puts it on the Clipboard",
                          TextToShortCut(u"Ctrl+C"), 1);
    EditPaste1 = &list.Add(u"EditPaste1", u"Edit", u"&Paste", u"Paste|Inserts Clipboard contents",
                           TextToShortCut(u"Ctrl+V"), 2);
    HelpAbout1 = &list.Add(u"HelpAbout1", u"Help", u"&About...",
                           u"About|Displays program information, version number, and copyright");
    // Both dialogs offer every file; their handlers only show them.
    OpenDialog = &Make<TOpenDialog>(u"OpenDialog");
    OpenDialog->Filter = u"All Files (*.*)|*.*";
    SaveDialog = &Make<TSaveDialog>(u"SaveDialog");
    SaveDialog->Filter = u"All Files (*.*)|*.*";
}

void TSDIAppForm::CreateMenus() {
    MainMenu1 = &Make<TMainMenu>(u"MainMenu1");
    // Assigning Menu puts the bar on the window.
    Menu = MainMenu1;
    File1 = &MainMenu1->AddMenu(u"File1", u"&File", u"File related commands");
    OpenDownloadFolder1 = &File1->Add(u"OpenDownloadFolder1", u"Open Download Folder");
    InstallPLXRemoteIcon1 = &File1->Add(u"InstallPLXRemoteIcon1", u"Install PLX Remote Icon");
    // Designed hidden, as is the shortcut removal below.
    InstallPLXRemoteIcon1->SetVisible(false);
    RemoveDuplicateShortcuts1 = &File1->Add(u"RemoveDuplicateShortcuts1", u"Remove Shortcuts");
    RemoveDuplicateShortcuts1->SetVisible(false);
    FileExitItem = &File1->Add(u"FileExitItem", {});
    // SetAction reads FileExit1, so CreateActions must have run first, as the constructor orders
    // it.
    FileExitItem->SetAction(FileExit1);

    Help1 = &MainMenu1->AddMenu(u"Help1", u"&Help", u"Help topics");
    PostVersionDate1 = &Help1->Add(u"PostVersionDate1", u"Post Version Date");
    PostVersionDate1->SetVisible(false);
    GetVersionDate1 = &Help1->Add(u"GetVersionDate1", u"Check for Update");
    QuickSupport1 = &Help1->Add(u"QuickSupport1", u"Quick Support");
    HelpAboutItem = &Help1->Add(u"HelpAboutItem", {});
    HelpAboutItem->SetAction(HelpAbout1);
}

void TSDIAppForm::ConnectHandlers() {
    // Every control, menu item, action and CrashReportEvents1 must exist before this runs, since
    // each handler is set on them through their pointers.
    Button7->OnClick = [this] { Button7Click(); };
    GetVersionDate1->OnClick = [this] { GetVersionDate1Click(); };
    PostVersionDate1->OnClick = [this] { PostVersionDate1Click(); };
    ConnectUpdateButtons();
    ConnectMaintenanceCommands();
    NetHTTP1.OnWork = [this](TNetComponent&, TWorkMode mode, std::int64_t count) { NetHTTP1Work(mode, count); };
    OpenDownloadFolder1->OnClick = [this] { OpenDownloadFolder1Click(); };
    FileNew1->OnExecute = [this] { FileNew1Execute(); };
    FileOpen1->OnExecute = [this] { FileOpen1Execute(); };
    FileSave1->OnExecute = [this] { FileSave1Execute(); };
    // Save As shares the Save handler.
    FileSaveAs1->OnExecute = [this] { FileSave1Execute(); };
    FileExit1->OnExecute = [this] { FileExit1Execute(); };
    HelpAbout1->OnExecute = [this] { HelpAbout1Execute(); };
    EditCut1->OnExecute = [this] { EditCut1Execute(); };
    EditCopy1->OnExecute = [this] { EditCopy1Execute(); };
    EditPaste1->OnExecute = [this] { EditPaste1Execute(); };
    // FormCreate runs later, when the form raises its create event, not here.
    OnCreate = [this] { FormCreate(); };
    CrashReportEvents1->OnExceptionNotify = [this](const TCrashExceptionInfo& info, bool& handle, bool& callNext) {
        CrashReportEvents1ExceptionNotify(info, handle, callNext);
    };
}

// Order matters: CrashReportEvents1 and every control, action and menu are made before
// ConnectHandlers, and CreateActions before CreateMenus; SetUpPublishing gives the FTP client its
// compiled site, which the post command replaces at run time.
TSDIAppForm::TSDIAppForm(TComponent* owner, UString name) : TForm(owner, std::move(name)) {
    NetHTTP1.ProxyParams.ProxyServer = DefaultProxyHost;
    // Port 9090, like the designed text of Edit3.
    NetHTTP1.ProxyParams.ProxyPort = 9090;
    CrashReportEvents1 = &Make<TCrashReportEvents>(u"CrashReportEvents1");
    SetUpPublishing();
    CreateControls();
    CreateActions();
    CreateMenus();
    ConnectHandlers();
}
