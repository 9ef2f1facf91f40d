// The maintenance commands end to end: the remote-icon installer against nginx and a server that
// fails, run by the install helper from a folder of its own; the shortcut removal carried out by
// the helper, one link a run.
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
#include "install/machine_record.h"
#include "support/drive_c.h"
#include "support/environment.h"
#include "support/held_file.h"
#include "platform/paths.h"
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
        // The installer runs below the installation root, which the helper may make.
        driveC_.WillMake("Program Files (x86)/vorl/Staging/run");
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
    // The program's name of a file below drive D:, as a log line shows it.
    std::string LoggedOnD(std::u16string_view rest) const { return EscapeForLine(prefix_.WindowsPath('d', rest)); }
    fs::path Link(const std::string& name) const { return driveC_.Path(kStartMenu + name); }
    void PlaceLink(const std::string& name) { driveC_.Write(kStartMenu + name, "link"); }
    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }
    // The helper as the shell log names it, and as a message does.
    static std::string Helper() { return EscapeForLine(FromUtf8(VORL_INSTALL_HELPER_PATH)); }
    static std::string HelperShown() { return EscapeForLine(platform::FullPathName(FromUtf8(VORL_INSTALL_HELPER_PATH))); }
    // The folder below which the helper makes a folder of its own for each run of the installer.
    fs::path StagingRoot() const { return driveC_.Path("Program Files (x86)/vorl/Staging"); }

    // The workstation has no proxy: the publisher's (COMPUTERNAME tells the Linux stand-in so).
    static ScriptRun Run(const std::string& script) { return RunUpdaterScript(script, WithoutProxy()); }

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
    EXPECT_EQ(std::distance(fs::directory_iterator(Downloads()), fs::directory_iterator()), 1) << "no script";
    EXPECT_TRUE(ShellLog().starts_with("runas\t" + Helper() + "\tinstaller InstPLXRIcon.exe ")) << ShellLog();
    EXPECT_EQ(run.output.substr(run.output.rfind("progress")), "progress 100\nclipboard \n")
        << "the bar stays where the download left it";
    EXPECT_TRUE(RecordedIssued(u"InstPLXRIcon.exe").has_value()) << "the time it was signed is kept";
#ifndef _WIN32
    // Run under wine, from a folder of the helper's own that is gone again, with its three switches.
    const std::string args = ReadWholeFile(wine_.ArgsFile());
    EXPECT_TRUE(args.starts_with(StagingRoot().string() + "/")) << args;
    EXPECT_TRUE(args.ends_with("/InstPLXRIcon.exe\n/SP-\n/VERYSILENT\n/SUPPRESSMSGBOXES\n")) << args;
    EXPECT_FALSE(fs::exists(StagingRoot()));
#else
    // The installer wrote how it was started beside itself, which keeps its folder; nothing else is left.
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(StagingRoot()))
        if (entry.is_regular_file()) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename(), "InstPLXRIcon.exe.args");
    EXPECT_EQ(ReadWholeFile(left[0]), "\"C:\\Program Files (x86)\\vorl\\Staging\\" + left[0].parent_path().filename().string() +
                                          "\\InstPLXRIcon.exe\" /SP- /VERYSILENT /SUPPRESSMSGBOXES");
    // The drive is the whole run's. Wine lets the folder go only a moment after the installer ended.
    for (int i = 0; i < 100 && fs::exists(left[0].parent_path()); ++i) {
        std::error_code notYet;
        fs::remove_all(left[0].parent_path(), notYet);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#endif
}

// Whatever stops the download, the installer of an earlier run stays as it was.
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
        updateUrl_.Set(c.url);
        const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
        const Lines log = run.Log();
        ASSERT_GE(log.size(), 2u) << c.failure;
        EXPECT_EQ(log[0], "Downloading install file....") << c.failure;
        EXPECT_EQ(log[1], c.failure);
        EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), "earlier installer") << c.failure;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.failure;
    }
}

// An installer the publisher did not sign, or signed as something it is not, is never run.
TEST_F(Maintenance, AnUnsignedInstallerIsNeverRun) {
    server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", installer_);
    struct Case { std::optional<std::string> signatureFile; std::string failure; bool saved; };
    const std::string unsigned_ = "InstPLXRIcon.exe is not signed by the publisher (";
    const Case cases[] = {
        {std::nullopt, unsigned_ + "the update folder holds no InstPLXRIcon.exe.sig: HTTP/1.1 404 Not Found); nothing was installed.", false},
        {SignatureFileOf("InstPLXRIcon.exe", installer_, Signer::Untrusted), unsigned_ + "the signature does not match); nothing was installed.", false},
        {SignatureFileOf("InstPLXRIcon.exe", installer_ + "x"),
         unsigned_ + "its SHA-256 is not the one InstPLXRIcon.exe.sig was made for); nothing was installed.", false},
        {SignatureFileOf("InstPLXRIcon.exe", installer_, Signer::TestKey, {"2.0", std::nullopt}),
         "InstPLXRIcon.exe was not installed: it is signed as version 2.0, but the file itself is a file with no version.",
         true},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Downloads() / "InstPLXRIcon.exe", "earlier installer");
        const fs::path served = server_.Root() / kFolder.substr(1) / "InstPLXRIcon.exe.sig";
        if (c.signatureFile) server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe.sig", *c.signatureFile);
        else fs::remove(served);
        const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
        EXPECT_EQ(run.Log().back(), c.failure);
        EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), c.saved ? installer_ : "earlier installer") << c.failure;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.failure << ": nothing run elevated";
#ifndef _WIN32
        EXPECT_FALSE(fs::exists(wine_.ArgsFile())) << c.failure << ": nothing started";
#endif
    }
}

TEST_F(Maintenance, InstallIntoAMissingFolderStopsBeforeTheHelper) {
    ServeInstaller();
    UseDownloadFolder(u"Missing");
    const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...",
                                "Cannot create file \"" + LoggedOnD(u"Missing\\InstPLXRIcon.exe") + "\". " +
                                    PathNotFoundText()}));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
}

#ifndef _WIN32
// The helper waits for the installer, and an installer that fails fails the command with its code.
TEST_F(Maintenance, AnInstallerThatFailsFailsTheCommandWithItsExitCode) {
    ServeInstaller();
    const FakeProgram failing(prefix_.path(), "wine", FakeProgram::Kind::Recording, 3);
    const ScriptRun run = Run("invoke InstallPLXRemoteIcon1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...", "Install file saved...",
                                "InstPLXRIcon.exe ended with exit code 3."}));
    EXPECT_FALSE(RecordedIssued(u"InstPLXRIcon.exe").has_value()) << "only an installer that worked is recorded";
    EXPECT_FALSE(fs::exists(StagingRoot()));
}
#endif

TEST_F(Maintenance, RemoveShortcutsDeletesOnlyTheLinksThatExist) {
    struct Case { std::vector<std::string> present; Lines log; std::vector<std::string> rows; };
    const Case cases[] = {
        {{"TKR.lnk"}, {"Deleting shortcut TKR", "Delete executed... File left"}, {"2"}},
        {{}, {}, {}},
        {{"PLX.lnk", "DV.lnk"},
         {"Deleting shortcut PLX", "Delete executed... File left", "Deleting shortcut DV", "Delete executed... File left"},
         {"1", "3"}},
    };
    for (const Case& c : cases) {
        for (const std::string& link : c.present) PlaceLink(link);
        const ScriptRun run = Run("invoke RemoveDuplicateShortcuts1\ndump\n");
        EXPECT_EQ(run.Log(), c.log) << c.present.size();
        EXPECT_TRUE(fs::is_empty(Downloads())) << "no script is written";
        std::string runs;
        for (const std::string& row : c.rows) runs += "runas\t" + Helper() + "\tshortcut " + row + "\t\t0\n";
        EXPECT_EQ(ShellLog(), runs) << "one elevated run of the helper a link, named by its row";
        for (const std::string& link : c.present) EXPECT_FALSE(fs::exists(Link(link))) << link;
        fs::remove(prefix_.path() / "shell.log");
    }
}

// A command whose elevated step cannot do its work fails through the crash reporter, and the
// removal goes no further than the row that failed.
TEST_F(Maintenance, AnElevatedStepThatCannotDoItsWorkFailsTheCommand) {
    ServeInstaller();
    const std::string plxLink =
        EscapeForLine(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\PLX.lnk");
    const std::string refused = "Cannot run \"" + HelperShown() + "\". " + CanceledByUserText();
    const std::string missing = std::string(VORL_INSTALL_HELPER_PATH) + ".missing";
    struct Case {
        const char* name;
        const char* command;
        bool holdPlxLink, refuseElevation, helperMissing;
        Lines log;
    };
    const Case cases[] = {
        {"a link in use", "RemoveDuplicateShortcuts1", true, false, false,
         {"Deleting shortcut PLX", "The shortcut \"" + plxLink + "\" could not be deleted. It may be in use."}},
        {"a refused prompt for a link", "RemoveDuplicateShortcuts1", false, true, false,
         {"Deleting shortcut PLX", refused}},
        {"a missing helper for a link", "RemoveDuplicateShortcuts1", false, false, true,
         {"Deleting shortcut PLX", "The shortcut \"" + plxLink + "\" was not deleted: the install helper \"" +
                                       EscapeForLine(platform::FullPathName(FromUtf8(missing))) + "\" is missing. Reinstall vorl Updater."}},
        {"a refused prompt for the installer", "InstallPLXRemoteIcon1", false, true, false,
         {"Downloading install file....", "Saving to file...", "Install file saved...", refused}},
    };
    std::vector<std::string> notHere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceLink("PLX.lnk");
        PlaceLink("TKR.lnk");
        if (c.refuseElevation) WriteWholeFile(prefix_.path() / "elevation", "no\n");
        const ChangedVariable helper("VORL_INSTALL_HELPER", c.helperMissing ? std::optional<std::string>(missing) : std::nullopt);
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
        fs::remove(prefix_.path() / "elevation");
    }
    EXPECT_EQ(ShellLog().find("\tshortcut 2\t"), std::string::npos) << ShellLog();
    if (!notHere.empty()) GTEST_SKIP() << "the other cases passed; not possible here: " << ::testing::PrintToString(notHere);
}

}  // namespace
