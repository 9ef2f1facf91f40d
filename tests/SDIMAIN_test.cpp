/*
 * Tests the main window through script runs on a throwaway workstation prefix. The MainWindow
 * fixture writes the settings in registry export form, copies fixture files in as installed
 * components and, where the system allows, names the computer. Each test feeds RunUpdaterScript
 * lines such as type, click, key, mouse, answer, invoke and dump. It then reads back the dump's
 * fields, the log, the exit code, the shell's log or the settings the program left. The two tests
 * at the end are built only off Windows, where the prefix's drive C: holds the installed
 * components.
 */
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace fs = std::filesystem;

namespace {

// A workstation: its prefix, its name and what is installed on it.
class MainWindow : public PrefixTest {
protected:
    // Held as a member so the name lasts the whole test wherever renaming is possible. HERON, the
    // name some tests set on purpose, changes the window's proxy rule, so it is not used here.
    const std::optional<ComputerNamed> name_ = NamedWherePossible("WORKSTATION7");

    void Install(const std::string& file, const char* fixture) {
        const fs::path target = prefix_.Drive('c') / "Program Files (x86)/vorl" / file;
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(VORL_FIXTURES_DIR) / fixture, target);
    }

    // Prepends the export header, so body must start with a key line such as
    // [HKEY_CURRENT_USER\...].
    void WriteHive(const std::string& body) { WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n" + body); }

    // The settings as the program left them, in the registry editor's export form.
    std::string Hive() { return ReadSettings(prefix_); }
};

// Edit1 holds a typed but unsaved folder. The explore line shows the saved default S:\Documents
// instead, with its backslash doubled the way log lines escape it.
TEST_F(MainWindow, OpenDownloadFolderUsesTheSavedFolderNotTheField) {
    RunUpdaterScript("type Edit1 E:\\unsaved\nclick OpenDownloadFolder1\n");
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"), "explore\tS:\\\\Documents\t\t\t5\n");
}

// DownLoadDir stored as a dword makes start-up fail. The window therefore keeps its designed texts
// and states even with a PLX component installed: Edit1 shows its own name, Edit2 and Edit3 the
// designed proxy, and all four update buttons stay enabled.
TEST_F(MainWindow, ARegistryValueOfTheWrongTypeLeavesTheDesignedWindow) {
    const auto heron = NamedWherePossible("HERON");
    Install("plx/plx.exe", "au_english.dll");
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"DownLoadDir\"=dword:00000001\r\n");
    // The crash reporter's classic dialog comes first; the user closes it.
    const ScriptRun run = RunUpdaterScript("key Escape\ndump\n");
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"", "Invalid data type for 'DownLoadDir'"}))
        << "the log's one designed empty line stays: start-up failed before it clears the log";
    EXPECT_EQ(run.Field("Edit1", "text"), "Edit1");
    EXPECT_EQ(run.Field("Edit2", "text"), "proxy");
    EXPECT_EQ(run.Field("Edit3", "text"), "9090");
    for (const char* button : {"Button1", "Button2", "Button3", "Button4"}) EXPECT_EQ(run.Field(button, "enabled"), "1");
    EXPECT_EQ(run.Field("Label1", "text"), "PLX Exe Available");
    EXPECT_EQ(run.Field("PostVersionDate1", "visible"), "0");
}

// Each answer line comes before the key that opens the dialog it answers. Exit ends the run, so
// the closing dump never prints and the output holds only the two dialogs.
TEST_F(MainWindow, FileShortcutsAndExit) {
    const ScriptRun run = RunUpdaterScript("key Ctrl+N\nanswer Open\nkey Ctrl+O\nanswer Save\nkey Ctrl+S\nclick FileExitItem\ndump\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "modal Open\nmodal-text All Files (*.*)|*.*\nmodal-button Open\nmodal-button Cancel\n"
              "modal Save As\nmodal-text All Files (*.*)|*.*\nmodal-button Save\nmodal-button Cancel\n")
        << "Ctrl+N does nothing, the dialogs' answers are ignored, nothing runs after Exit";
}

// Actions belong to their action list; invoke reaches them as it reaches hidden menu items.
TEST_F(MainWindow, InvokeReachesActions) {
    // The Cancel answer is queued first, so the Save As dialog that invoke opens is closed and the
    // run ends with exit code 0.
    const ScriptRun run = RunUpdaterScript("answer Cancel\ninvoke FileSaveAs1\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "modal Save As\nmodal-text All Files (*.*)|*.*\nmodal-button Save\nmodal-button Cancel\n");
}

TEST_F(MainWindow, ClipboardKeysWorkOnTheFocusedBox) {
    // The folder field has the focus, its text selected, when the window opens.
    ScriptRun run = RunUpdaterScript("key Ctrl+C\ndump\n");
    // rfind takes the dump's last clipboard line, which holds what Ctrl+C copied from the selected
    // Edit1 text.
    EXPECT_EQ(run.output.substr(run.output.rfind("clipboard")), "clipboard S:\\\\Documents\n");
    // Ctrl+X moves Edit1's selected text into the clipboard and empties the box. type gives Edit2
    // its text and the focus, and Ctrl+V pastes after it, giving host: followed by the folder.
    run = RunUpdaterScript("key Ctrl+X\ntype Edit2 host:\nkey Ctrl+V\ndump\n");
    EXPECT_EQ(run.Field("Edit1", "text"), "");
    EXPECT_EQ(run.Field("Edit2", "text"), "host:S:\\\\Documents");
}

// Each case first points at FileExitItem, so the status bar already holds a hint. The target's own
// hint then replaces it, and an item with no hint or an empty target leaves the bar empty.
TEST_F(MainWindow, MenuHintsReachTheStatusBar) {
    struct Case { const char* target; const char* status; };
    const Case cases[] = {
        {"FileExitItem", "Exit application"},
        {"HelpAboutItem", "Displays program information, version number, and copyright"},
        {"File1", "File related commands"},
        {"OpenDownloadFolder1", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunUpdaterScript("mouse FileExitItem\nmouse " + std::string(c.target) + "\ndump\n");
        EXPECT_EQ(run.Field("StatusBar", "text"), c.status) << c.target;
    }
}

// A failed line ends the run with exit code 2 and its error as the only output, so the dump after
// it never prints.
TEST_F(MainWindow, ScriptLinesThatCannotBeCarriedOutStopTheRun) {
    struct Case { const char* line; const char* error; };
    const Case cases[] = {
        {"click InstallPLXRemoteIcon1", "error: click InstallPLXRemoteIcon1: hidden"},
        {"click Button1", "error: click Button1: disabled"},
        {"click Nothing", "error: click Nothing: no such button or menu item"},
        {"type Button7 x", "error: type Button7: no such edit box"},
        {"frobnicate", "error: unknown line: frobnicate"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunUpdaterScript(std::string(c.line) + "\ndump\n");
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(run.output, std::string(c.error) + "\n") << "nothing runs after the failed line";
    }
    EXPECT_EQ(RunUpdaterScript("invoke InstallPLXRemoteIcon1\n").exitCode, 0) << "invoke reaches hidden items";
}

// Edit3's $1F90 is accepted by Save. After a restart, though, Edit3 shows 0, because the proxy is
// never written to the settings.
TEST_F(MainWindow, SaveStoresOnlyTheDownloadFolder) {
    // The SMTP host stays on loopback, as in every test; another SMTP value shows what Save leaves.
    WriteHive("[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n"
              "\"SMTPUserID\"=\"mail.example\"\r\n");
    const ScriptRun run = RunUpdaterScript("type Edit1 D:\\new folder\ntype Edit3 $1F90\nclick Button7\ndump\n");
    EXPECT_TRUE(run.Log().empty()) << "Save writes nothing into the log";
    const ScriptRun again = RunUpdaterScript("dump\n");
    EXPECT_EQ(again.Field("Edit1", "text"), "D:\\\\new folder");
    EXPECT_EQ(again.Field("Edit3", "text"), "0") << "the proxy is never stored";
    // The hive holds text as UTF-16, so mail.example is searched with a zero byte after each
    // character but the last: 12 characters give 12 × 2 − 1 = 23 bytes.
    EXPECT_NE(Hive().find(std::string("m\0a\0i\0l\0.\0e\0x\0a\0m\0p\0l\0e", 23)), std::string::npos);
}

TEST_F(MainWindow, SaveWithABadPortStoresNothingButTheFolderIsTaken) {
    // The empty run only lets the program write its settings, giving the baseline the failed saves
    // are compared with.
    RunUpdaterScript("");
    const std::string before = Hive();
    // "80 80" fails to parse, then Edit3 is typed empty and fails again. OpenDownloadFolder1 still
    // explores D:\typed, so the folder field is taken even when the save stops at the port.
    const ScriptRun run = RunUpdaterScript(
        "type Edit1 D:\\typed\ntype Edit3 80 80\nclick Button7\ntype Edit3\nclick Button7\n"
        "click OpenDownloadFolder1\ndump\n");
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"'80 80' is not a valid integer value",
                                                   "'' is not a valid integer value"}));
    EXPECT_EQ(Hive(), before);
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "shell.log"), "explore\tD:\\\\typed\t\t\t5\n");
}

// Only the exact name HERON shows PostVersionDate1. The lowercase name, a longer name and an empty
// name all hide it.
TEST_F(MainWindow, PublisherMenuItemOnlyOnTheExactComputerName) {
    if (!ComputerNamed::Possible()) GTEST_SKIP() << "this system cannot rename the workstation while it runs";
    struct Case { const char* name; const char* visible; };
    for (const Case c : {Case{"HERON", "1"}, Case{"heron", "0"}, Case{"HERON2", "0"}, Case{"", "0"}}) {
        const ComputerNamed named(c.name);
        EXPECT_EQ(RunUpdaterScript("dump\n").Field("PostVersionDate1", "visible"), c.visible) << c.name;
    }
}

#ifndef _WIN32
// What only the Linux stand-ins let a test lay out: the components installed in the prefix's
// drive C:. On Windows they would lie in the real Program Files.

TEST_F(MainWindow, StartUpWithNothingInstalled) {
    // With nothing installed under the prefix's C:, every component label says not installed, the
    // four update buttons are disabled and each version label keeps its designed text.
    const ScriptRun run = RunUpdaterScript("dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Field("Label1", "text"), "PLX not installed");
    EXPECT_EQ(run.Field("Label2", "text"), "TKR not installed");
    EXPECT_EQ(run.Field("Label3", "text"), "DV not installed");
    for (const char* button : {"Button1", "Button2", "Button3", "Button4"}) EXPECT_EQ(run.Field(button, "enabled"), "0");
    for (const char* label : {"lblPLXVDate", "lblPLXdllVDate", "lblTKRVDate", "lblDVVDate"})
        EXPECT_EQ(run.Field(label, "text"), "Version Date");
    EXPECT_EQ(run.Field("Edit1", "text"), "S:\\\\Documents");
    EXPECT_EQ(run.Field("Edit2", "text"), "");
    EXPECT_EQ(run.Field("Edit3", "text"), "0");
    EXPECT_TRUE(run.Log().empty());
    // These bounds pin the designed layout of the folder field and the status bar.
    EXPECT_EQ(run.Field("Edit1", "bounds"), "16,28,395,24");
    EXPECT_EQ(run.Field("StatusBar", "bounds"), "0,542,429,19");
}

TEST_F(MainWindow, ProbeShowsEachInstalledComponentsBuild) {
    Install("plx/plx.exe", "au_english.dll");
    Install("tkr/dv.exe", "no_resources.dll");
    Install("tkr/tkr.exe", "trailing_blank.dll");
    const ScriptRun run = RunUpdaterScript("dump\n");
    EXPECT_EQ(run.Field("Label1", "text"), "PLX application is installed");
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Build: 1.0.0.14");
    EXPECT_EQ(run.Field("Button1", "enabled"), "1");
    EXPECT_EQ(run.Field("Button4", "enabled"), "0") << "the report library is not there";
    EXPECT_EQ(run.Field("lblPLXdllVDate", "text"), "Version Date");
    EXPECT_EQ(run.Field("lblTKRVDate", "text"), "TKR Build: 1.0.0.15 ") << "shown untrimmed";
    EXPECT_EQ(run.Field("Label3", "text"), "DV application is installed");
    EXPECT_EQ(run.Field("lblDVVDate", "text"), "DV Build: ") << "no version data";
    EXPECT_EQ(run.Field("Button3", "enabled"), "1");
}

#endif

}  // namespace
