// The maintenance commands end to end: the remote-icon installer against nginx and a server that
// fails, the shortcut removal with the command processor's stand-in.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "peers/nginx.h"
#include "peers/peer_process.h"
#include "peers/scripted_server.h"
#include "support/environment.h"
#include "support/fake_wine.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const std::string kFolder = "/dmdocuments/tkrplxupdate/";
const std::string kStartMenu = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TKR & PLX/";
const std::string kInstallerBytes = std::string("MZ\x90\0installer\r\n\x1a\xff", 17);

class Maintenance : public PrefixTest {
protected:
    void SetUp() override {
        SetEnv("COMPUTERNAME", "HERON");  // the workstation without a proxy
        SetEnv("VORL_UPDATE_URL", server_.Url(kFolder).c_str());
        UseDownloadFolder("D:\\\\dl");
        fs::create_directories(Downloads());
    }
    void TearDown() override {
        UnsetEnv("COMPUTERNAME");
        UnsetEnv("VORL_UPDATE_URL");
    }

    void UseDownloadFolder(const std::string& regText) {
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=\"" + regText + "\"\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
    }
    fs::path Downloads() const { return prefix_.path() / "drive_d/dl"; }
    fs::path Link(const std::string& name) const { return prefix_.path() / (kStartMenu + name); }
    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }

    // Waits (boundedly) until the detached scripts have all finished.
    std::string WaitForScripts(size_t count) {
        std::string trace;
        for (int i = 0; i < 500; ++i) {
            trace = ReadWholeFile(prefix_.path() / "cmd.log");
            size_t done = 0;
            for (size_t at = 0; (at = trace.find("done\t", at)) != std::string::npos; ++at) ++done;
            if (done >= count) return trace;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the scripts did not finish: " << trace;
        return trace;
    }

    NginxPeer server_;
    FakeWine wine_{prefix_.path()};
};

TEST_F(Maintenance, InstallDownloadsTheInstallerAndRunsItSilently) {
    server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", kInstallerBytes);
    const ScriptRun run = RunUpdaterScript("invoke InstallPLXRemoteIcon1\ndump\n");

    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...", "Install file saved...",
                                "Remote Icon Added to Program Group..."}));
    EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), kInstallerBytes);
    EXPECT_EQ(ReadWholeFile(Downloads() / "installRIcon.bat"),
              "\"D:\\dl\\InstPLXRIcon.exe\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\r\npause\r\n");
    EXPECT_EQ(ShellLog(), "runas\tD:\\\\dl\\\\installRIcon.bat\t\t\t1\n");
    EXPECT_EQ(run.output.substr(run.output.rfind("progress")), "progress 100\nclipboard \n")
        << "the bar stays where the download left it";
    // The command processor starts the installer under wine with its three switches.
    const std::string trace = WaitForScripts(1);
    EXPECT_NE(trace.find("\"D:\\dl\\InstPLXRIcon.exe\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\texit 0\n"),
              std::string::npos) << trace;
    EXPECT_EQ(ReadWholeFile(wine_.ArgsFile()),
              (Downloads() / "InstPLXRIcon.exe").string() + "\n/SP-\n/VERYSILENT\n/SUPPRESSMSGBOXES\n");
}

TEST_F(Maintenance, APercentInTheDownloadFolderIsWrittenDoubled) {
    fs::create_directories(prefix_.Drive('d') / "100% dl");
    UseDownloadFolder("D:\\\\100% dl");
    server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", kInstallerBytes);
    WriteWholeFile(Link("DV.lnk"), "link");
    RunUpdaterScript("invoke InstallPLXRemoteIcon1\ninvoke RemoveDuplicateShortcuts1\n");
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/100% dl/installRIcon.bat"),
              "\"D:\\100%% dl\\InstPLXRIcon.exe\"  /SP- /VERYSILENT /SUPPRESSMSGBOXES\r\npause\r\n");
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/100% dl/delshortcut3.bat"),
              "Del \"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\DV.lnk\"\r\n");
    WaitForScripts(2);
    EXPECT_EQ(ReadWholeFile(wine_.ArgsFile()).substr(0, ReadWholeFile(wine_.ArgsFile()).find('\n')),
              (prefix_.path() / "drive_d/100% dl/InstPLXRIcon.exe").string());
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
        SetEnv("VORL_UPDATE_URL", c.url.c_str());
        const ScriptRun run = RunUpdaterScript("invoke InstallPLXRemoteIcon1\ndump\n");
        const Lines log = run.Log();
        ASSERT_GE(log.size(), 2u) << c.failure;
        EXPECT_EQ(log[0], "Downloading install file....") << c.failure;
        EXPECT_EQ(log[1], c.failure);
        EXPECT_EQ(ReadWholeFile(Downloads() / "InstPLXRIcon.exe"), "earlier installer") << c.failure;
        EXPECT_EQ(ReadWholeFile(Downloads() / "installRIcon.bat"), "earlier script\r\n") << c.failure;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.failure;
    }
}

TEST_F(Maintenance, InstallIntoAMissingFolderStopsBeforeTheScript) {
    server_.Serve(kFolder.substr(1) + "InstPLXRIcon.exe", kInstallerBytes);
    UseDownloadFolder("D:\\\\Missing");
    const ScriptRun run = RunUpdaterScript("invoke InstallPLXRemoteIcon1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Downloading install file....", "Saving to file...",
                                "Cannot create file \"D:\\\\Missing\\\\InstPLXRIcon.exe\". "
                                "The system cannot find the path specified."}));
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
        for (const std::string& link : c.present) WriteWholeFile(Link(link), "link");
        const ScriptRun run = RunUpdaterScript("invoke RemoveDuplicateShortcuts1\ndump\n");
        EXPECT_EQ(run.Log(), c.log) << c.present.size();
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(Downloads())) written.push_back(entry.path().filename());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.scripts);
        for (const std::string& script : c.scripts) {
            const std::string link = script == "delshortcut1.bat" ? "PLX" : script == "delshortcut2.bat" ? "TKR" : "DV";
            EXPECT_EQ(ReadWholeFile(Downloads() / script),
                      "Del \"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\TKR & PLX\\" + link + ".lnk\"\r\n");
            EXPECT_NE(ShellLog().find("runas\tD:\\\\dl\\\\" + script + "\t\t\t1\n"), std::string::npos) << ShellLog();
        }
        // The command processor's stand-in carries the deletions out.
        WaitForScripts(c.scripts.size());
        for (const std::string& link : c.present) EXPECT_FALSE(fs::exists(Link(link))) << link;
        for (const std::string& script : c.scripts) fs::remove(Downloads() / script);
        fs::remove(prefix_.path() / "shell.log");
        fs::remove(prefix_.path() / "cmd.log");
    }
}

TEST_F(Maintenance, ADeleteScriptThatCannotBeWrittenEndsTheRemoval) {
    UseDownloadFolder("D:\\\\Missing");
    WriteWholeFile(Link("PLX.lnk"), "link");
    WriteWholeFile(Link("TKR.lnk"), "link");
    const ScriptRun run = RunUpdaterScript("invoke RemoveDuplicateShortcuts1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Deleting shortcut PLX",
                                "Cannot create file \"D:\\\\Missing\\\\delshortcut1.bat\". "
                                "The system cannot find the path specified."}));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
    EXPECT_TRUE(fs::exists(Link("TKR.lnk")));
}

}  // namespace
