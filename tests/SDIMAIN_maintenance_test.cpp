// The maintenance commands end to end: the remote-icon installer against nginx and a server that
// fails, the shortcut removal carried out by the command processor.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "base/strutils.h"
#include "peers/loopback_port.h"
#include "peers/nginx.h"
#include "peers/scripted_server.h"
#include "support/drive_c.h"
#include "support/environment.h"
#include "support/held_file.h"
#include "support/script_run.h"
#include "support/signatures.h"
#include "support/under_wine.h"
#ifndef _WIN32
#include "support/fake_program.h"
#endif
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const std::string kFolder = "/dmdocuments/tkrplxupdate/";
const std::string kStartMenu = "ProgramData/Microsoft/Windows/Start Menu/Programs/TKR & PLX/";
// The installer: a real program that records how it was started, with bytes a text transfer
// would change appended.
std::string InstallerBytes() {
    return ReadWholeFile(fs::path(VORL_FIXTURES_DIR) / "installer.exe") + std::string("\0installer\r\n\x1a\xff", 14);
}

class Maintenance : public PrefixTest {
protected:
    void SetUp() override {
        updateUrl_.Set(server_.Url(kFolder));
        UseDownloadFolder(u"dl");
        fs::create_directories(Downloads());
    }

    // The download folder: rest below drive D:.
    void UseDownloadFolder(std::u16string_view rest) {
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=" + RegString(prefix_.WindowsPath('d', rest)) +
                                   "\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
    }
    fs::path Downloads() const { return prefix_.Drive('d') / "dl"; }
    // The installer in the update folder, with its signature beside it.
    void ServeInstaller() const {
        server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", installer_);
        server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe.sig", SignatureFileOf("InstPLXRIcon.exe", installer_));
    }
    // The program's name of a file below drive D:, as a script holds it and as a log line shows it.
    std::string OnD(std::u16string_view rest) const { return ToUtf8(prefix_.WindowsPath('d', rest)); }
    std::string LoggedOnD(std::u16string_view rest) const { return EscapeForLine(prefix_.WindowsPath('d', rest)); }
    fs::path Link(const std::string& name) const { return driveC_.Path(kStartMenu + name); }
    void PlaceLink(const std::string& name) { driveC_.Write(kStartMenu + name, "link"); }
    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }

    // The workstation has no proxy: the publisher's (COMPUTERNAME tells the Linux stand-in so).
    static ScriptRun Run(const std::string& script) { return RunUpdaterScript(script, WithoutProxy()); }

    // The installer's script ends in "pause". Windows documents that it waits for a key, in the
    // console the script got, which no test presses; wine's command processor, whose console gives
    // it no input here, goes on at once, so under wine that script ends like any other.
    static std::size_t PausedInstallerScripts() {
#ifdef _WIN32
        return UnderWine() ? 0 : 1;
#else
        return 0;
#endif
    }

#ifdef _WIN32
    // The command line the installer in folder (below drive D:) was started with, once it was
    // (boundedly).
    std::string InstallerCommandLine(const fs::path& folder) const {
        const fs::path args = folder / "InstPLXRIcon.exe.args";
        for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ReadWholeFile(args);
    }
#endif

    const std::string installer_ = InstallerBytes();
    NginxPeer server_;
    DriveCFiles driveC_{prefix_};
    const std::optional<ComputerNamed> name_ = NamedWherePossible("HERON");  // the workstation without a proxy
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};
#ifndef _WIN32
    FakeProgram wine_{prefix_.path(), "wine"};
#endif
};

TEST_F(Maintenance, InstallDownloadsTheInstallerAndRunsItSilently) {
    ServeInstaller();
    const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");

    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...", "Install file saved...",
                                "Remote Icon Added to Program Group..."}));
    EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), installer_);
    EXPECT_EQ(ReadWholeFile(Downloads() / "installRIcon.bat"),
              "\"" + OnD(u"dl\\InstPLXRIcon.exe") + "\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\r\npause\r\n");
    EXPECT_EQ(ShellLog(), "runas\t" + LoggedOnD(u"dl\\installRIcon.bat") + "\t\t\t1\n");
    EXPECT_EQ(run.output.substr(run.output.rfind("progress")), "progress 100\nclipboard \n")
        << "the bar stays where the download left it";
    [[maybe_unused]] const std::string trace = WaitForScripts(prefix_, 1, PausedInstallerScripts());
#ifndef _WIN32
    // The command processor's stand-in starts the installer under wine with its three switches.
    EXPECT_NE(trace.find("\"D:\\dl\\InstPLXRIcon.exe\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\texit 0\n"),
              std::string::npos) << trace;
    EXPECT_EQ(ReadWholeFile(wine_.ArgsFile()),
              (Downloads() / "InstPLXRIcon.exe").string() + "\n/SP-\n/VERYSILENT\n/SUPPRESSMSGBOXES\n");
#else
    // The command processor started the installer with its three switches.
    EXPECT_EQ(InstallerCommandLine(Downloads()), "\"" + OnD(u"dl\\InstPLXRIcon.exe") + "\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES");
#endif
}

TEST_F(Maintenance, APercentInTheDownloadFolderIsWrittenDoubled) {
    fs::create_directories(prefix_.Drive('d') / "100% dl");
    UseDownloadFolder(u"100% dl");
    ServeInstaller();
    PlaceLink("DV.lnk");
    Run("invoke InstallPLXRemoteIcon1\ninvoke RemoveDuplicateShortcuts1\n");
    EXPECT_EQ(ReadWholeFile(prefix_.Drive('d') / "100% dl/installRIcon.bat"),
              "\"" + OnD(u"100%% dl\\InstPLXRIcon.exe") + "\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\r\npause\r\n");
    EXPECT_EQ(ReadWholeFile(prefix_.Drive('d') / "100% dl/delshortcut3.bat"),
              "Del \"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\DV.lnk\"\r\n");
    WaitForScripts(prefix_, 2, PausedInstallerScripts());
#ifndef _WIN32
    EXPECT_EQ(ReadWholeFile(wine_.ArgsFile()).substr(0, ReadWholeFile(wine_.ArgsFile()).find('\n')),
              (prefix_.path() / "drive_d/100% dl/InstPLXRIcon.exe").string());
#else
    EXPECT_TRUE(InstallerCommandLine(prefix_.Drive('d') / "100% dl").starts_with("\"" + OnD(u"100% dl\\InstPLXRIcon.exe\"")));
#endif
    EXPECT_FALSE(fs::exists(Link("DV.lnk")));
}

// Whatever stops the download, the installer and script of an earlier run stay as they were.
TEST_F(Maintenance, AFailedInstallerDownloadLeavesEarlierFilesUntouched) {
    ScriptedServer cutShort([](ScriptedConnection& connection) {
        connection.ReadRequest();
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(600, 'x'));
        connection.Close();
    });
    struct Case { std::string url; std::string failure; };
    const Case cases[] = {
        {server_.Url(kFolder), "HTTP/1.1 404 Not Found"},
        {ToUtf8(cutShort.Url(kFolder)), "Connection Closed Gracefully."},
        {"http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + kFolder, "Socket Error # 10061"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Downloads() / "InstPLXRIcon.exe", "earlier installer");
        WriteWholeFile(Downloads() / "installRIcon.bat", "earlier script\r\n");
        updateUrl_.Set(c.url);
        const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
        const Lines log = run.Log();
        ASSERT_GE(log.size(), 2u) << c.failure;
        EXPECT_EQ(log[0], "Downloading install file....") << c.failure;
        EXPECT_EQ(log[1], c.failure);
        EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), "earlier installer") << c.failure;
        EXPECT_EQ(ReadWholeFile(Downloads() / "installRIcon.bat"), "earlier script\r\n") << c.failure;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.failure;
    }
}

// An installer the publisher did not sign is never saved or run.
TEST_F(Maintenance, AnUnsignedInstallerIsNeverRun) {
    server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", installer_);
    struct Case { std::optional<std::string> signatureFile; std::string reason; };
    const Case cases[] = {
        {std::nullopt, "the update folder holds no InstPLXRIcon.exe.sig: HTTP/1.1 404 Not Found"},
        {SignatureFileOf("InstPLXRIcon.exe", installer_, Signer::Untrusted), "the signature does not match"},
        {SignatureFileOf("InstPLXRIcon.exe", installer_ + "x"), "its SHA-256 is not the one InstPLXRIcon.exe.sig was made for"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Downloads() / "InstPLXRIcon.exe", "earlier installer");
        WriteWholeFile(Downloads() / "installRIcon.bat", "earlier script\r\n");
        const fs::path served = server_.Root() / kFolder.substr(1) / "InstPLXRIcon.exe.sig";
        if (c.signatureFile) server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe.sig", *c.signatureFile);
        else fs::remove(served);
        const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
        EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "InstPLXRIcon.exe is not signed by the publisher (" +
                                                                        c.reason + "); nothing was installed."}));
        EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), "earlier installer") << c.reason;
        EXPECT_EQ(ReadWholeFile(Downloads() / "installRIcon.bat"), "earlier script\r\n") << c.reason;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.reason << ": no call to the shell";
#ifndef _WIN32
        EXPECT_FALSE(fs::exists(wine_.ArgsFile())) << c.reason << ": nothing started";
#endif
    }
}

TEST_F(Maintenance, InstallIntoAMissingFolderStopsBeforeTheScript) {
    ServeInstaller();
    UseDownloadFolder(u"Missing");
    const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...",
                                "Cannot create file \"" + LoggedOnD(u"Missing\\InstPLXRIcon.exe") + "\". " +
                                    PathNotFoundText()}));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
}

TEST_F(Maintenance, RemoveShortcutsDeletesOnlyTheLinksThatExist) {
    struct Case { std::vector<std::string> present; Lines log; std::vector<std::string> scripts; };
    const Case cases[] = {
        {{"TKR.lnk"}, {"Deleting shortcut TKR", "Batch File created", "Delete executed... File left"},
         {"delshortcut2.bat"}},
        {{}, {}, {}},
        {{"PLX.lnk", "DV.lnk"},
         {"Deleting shortcut PLX", "Batch File created", "Delete executed... File left", "Deleting shortcut DV",
          "Batch File created", "Delete executed... File left"},
         {"delshortcut1.bat", "delshortcut3.bat"}},
    };
    for (const Case& c : cases) {
        for (const std::string& link : c.present) PlaceLink(link);
        const ScriptRun run = Run("invoke RemoveDuplicateShortcuts1\ndump\n");
        EXPECT_EQ(run.Log(), c.log) << c.present.size();
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(Downloads())) written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.scripts);
        for (const std::string& script : c.scripts) {
            const std::string link = script == "delshortcut1.bat" ? "PLX" : script == "delshortcut2.bat" ? "TKR" : "DV";
            EXPECT_EQ(ReadWholeFile(Downloads() / script),
                      "Del \"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\" + link + ".lnk\"\r\n");
            EXPECT_NE(ShellLog().find("runas\t" + LoggedOnD(u"dl\\" + FromUtf8(script)) + "\t\t\t1\n"), std::string::npos)
                << ShellLog();
        }
        // The command processor carries the deletions out.
        WaitForScripts(prefix_, c.scripts.size());
        for (const std::string& link : c.present) EXPECT_FALSE(fs::exists(Link(link))) << link;
        for (const std::string& script : c.scripts) fs::remove(Downloads() / script);
        fs::remove(prefix_.path() / "shell.log");
        fs::remove(prefix_.path() / "cmd.log");
    }
}

// A command that cannot confirm its script's work fails through the crash reporter, and the
// removal goes no further than the row that failed.
TEST_F(Maintenance, AScriptThatCannotDoItsWorkFailsTheCommand) {
    ServeInstaller();
    const std::string plxLink =
        EscapeForLine(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\PLX.lnk");
    const std::string refused = std::string("\". ") + CanceledByUserText();
    struct Case {
        const char* name;
        const char* command;
        bool holdPlxLink, refuseElevation;
        Lines log;
    };
    const Case cases[] = {
        {"a link in use", "RemoveDuplicateShortcuts1", true, false,
         {"Deleting shortcut PLX", "Batch File created",
          "The shortcut \"" + plxLink + "\" is still there after its delete command. It may be in use; the delete "
          "command ended with exit code 0."}},
        {"a refused prompt for a delete script", "RemoveDuplicateShortcuts1", false, true,
         {"Deleting shortcut PLX", "Batch File created", "Cannot run \"" + LoggedOnD(u"dl\\delshortcut1.bat") + refused}},
        {"a refused prompt for the installer script", "InstallPLXRemoteIcon1", false, true,
         {"Downloading install file....", "Saving to file...", "Install file saved...",
          "Cannot run \"" + LoggedOnD(u"dl\\installRIcon.bat") + refused}},
    };
    std::vector<std::string> notHere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceLink("PLX.lnk");
        PlaceLink("TKR.lnk");
        if (c.refuseElevation) WriteWholeFile(prefix_.path() / "elevation", "no\n");
        std::unique_ptr<HeldFile> held;
        if (c.holdPlxLink) held = std::make_unique<HeldFile>(Link("PLX.lnk"), prefix_);
        if (held && !held->Refused().empty()) {
            notHere.push_back(std::string(c.name) + ": " + held->Refused());
            continue;
        }
        const ScriptRun run = Run(std::string("invoke ") + c.command + "\ndump\n");
        held.reset();
        EXPECT_EQ(run.Log(), c.log);
        EXPECT_TRUE(fs::exists(Link("PLX.lnk")));
        EXPECT_TRUE(fs::exists(Link("TKR.lnk"))) << "the later rows are not done";
        EXPECT_FALSE(fs::exists(Downloads() / "delshortcut2.bat"));
        fs::remove(prefix_.path() / "elevation");
    }
    EXPECT_EQ(ShellLog().find("runas\t" + LoggedOnD(u"dl\\delshortcut2.bat")), std::string::npos) << ShellLog();
    if (!notHere.empty()) GTEST_SKIP() << "the other cases passed; not possible here: " << ::testing::PrintToString(notHere);
}

TEST_F(Maintenance, ADeleteScriptThatCannotBeWrittenEndsTheRemoval) {
    UseDownloadFolder(u"Missing");
    PlaceLink("PLX.lnk");
    PlaceLink("TKR.lnk");
    const ScriptRun run = Run("invoke RemoveDuplicateShortcuts1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Deleting shortcut PLX", "Cannot create file \"" + LoggedOnD(u"Missing\\delshortcut1.bat") +
                                                             "\". " + PathNotFoundText()}));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
    EXPECT_TRUE(fs::exists(Link("TKR.lnk")));
}

}  // namespace
