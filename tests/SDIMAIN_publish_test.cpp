// "Post Version Date" end to end: the publisher's workstation writes its build into the current
// folder and uploads it to pyftpdlib, whose public_html nginx serves as the update server; an
// ordinary workstation's "Check for Update" then finds it. And the ways it fails.
#include <filesystem>

#include <gtest/gtest.h>

#include "peers/ftp_script.h"
#include "peers/ftp_servers.h"
#include "peers/nginx.h"
#include "peers/loopback_port.h"
#include "support/environment.h"
#include "support/publish_fixture.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"
#include "vorlConst.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

TEST_F(Publish, PostedBuildIsFoundByCheckForUpdate) {
    NginxPeer web;
    // The web server publishes the FTP account's folder, as the publisher's host does.
    PyftpdlibPeer ftp(ToUtf8(FtpUserName), ToUtf8(FtpPassword), web.Root());
    const fs::path folder = web.Root() / "public_html/dmdocuments/tkrplxupdate";
    fs::create_directories(folder);
    updateUrl_.Set(web.Url("/public_html/dmdocuments/tkrplxupdate/"));

    // The updater writes vUpdateVersion.txt into its current folder, so the folder is switched to
    // Here() for the whole test and each script run below sees it.
    const CurrentFolder here(Here());
    Workstation("HERON", ftp.Port());
    // Posting twice logs the same build twice, and the files checked below still hold one line, so
    // a second post replaces the first rather than adding to it.
    const ScriptRun posted = RunUpdaterScript("click PostVersionDate1\nclick PostVersionDate1\ndump\n");
    EXPECT_EQ(posted.exitCode, 0) << posted.output;
    EXPECT_EQ(posted.Log(), (Lines{"Posted Build: 1.0.0.14", "Posted Build: 1.0.0.14"}));
    EXPECT_EQ(ReadWholeFile(Here() / "vUpdateVersion.txt"), "1.0.0.14\r\n");
    // The FTP account's root is the web root, so the upload lands in the folder nginx serves;
    // StoredAsText gives the bytes the server keeps for a text transfer of that line.
    EXPECT_EQ(ReadWholeFile(folder / "vUpdateVersion.txt"), ftp.StoredAsText("1.0.0.14\r\n"));

    // An ordinary workstation, its proxy fields emptied and saved: straight to the web server.
    Workstation("WORKSTATION7", ftp.Port());
    // Empties Edit2, sets Edit3 to 0 and clicks Button7 before checking, so the saved proxy fields
    // send the check straight to nginx.
    const std::string check = "type Edit2 \ntype Edit3 0\nclick Button7\nclick GetVersionDate1\ndump\n";
    const ScriptRun same = RunUpdaterScript(check);
    EXPECT_EQ(same.Log(), (Lines{"This Build: 1.0.0.14", "Server Build: 1.0.0.14", "Version is up to date"}));
    EXPECT_EQ(same.Field("Button1", "enabled"), "1");

    WriteWholeFile(folder / "vUpdateVersion.txt", "1.0.0.15\r\n");
    const ScriptRun newer = RunUpdaterScript(check);
    EXPECT_EQ(newer.Log(), (Lines{"This Build: 1.0.0.14", "Server Build: 1.0.0.15",
                                  "New Version is available - update before proceeding"}));
    EXPECT_EQ(newer.Field("Button1", "enabled"), "0");
}

TEST_F(Publish, OnlyThePublishersWorkstationShowsTheCommand) {
    // Port 21 is never contacted; only the visibility of the command in the dump is checked.
    Workstation("WORKSTATION7", 21);
    const ScriptRun run = RunUpdaterScript("dump\n");
    EXPECT_EQ(run.Field("PostVersionDate1", "visible"), "0");
}

TEST_F(Publish, AFolderThatCannotBeWrittenStopsBeforeAnyConnection) {
    FtpScript script;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    const CurrentFolder here(Here());
    fs::create_directories(Here() / "vUpdateVersion.txt");  // refused even to root
    Workstation("HERON", server.Port());
    const ScriptRun run = RunUpdaterScript("click PostVersionDate1\ndump\n");
    std::string file = ToUtf8(prefix_.WindowsPath('c', u"work\\vUpdateVersion.txt"));
    // Each backslash gets a second one inserted before it, and the search resumes two places on so
    // the pair is not doubled again: C:\work\x becomes C:\\work\\x.
    for (size_t at = file.find('\\'); at != std::string::npos; at = file.find('\\', at + 2)) file.insert(at, 1, '\\');
    EXPECT_EQ(run.Log(), (Lines{"Cannot create file \"" + file + "\". " + AccessDeniedText()}))
        << "the log shows a backslash doubled";
    // The file is written before any connection is made, so a failed write leaves the scripted
    // server untouched.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(Publish, ABadPortOverrideIsReportedByTheCommand) {
    const CurrentFolder here(Here());
    Workstation("HERON", 21);
    // A port override that is not a number is reported in the log, yet the run still exits with 0.
    ftpPort_.Set("ftp");
    const ScriptRun run = RunUpdaterScript("click PostVersionDate1\ndump\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Log(), (Lines{"'ftp' is not a valid integer value"}));
}

TEST_F(Publish, AServerThatIsDownLeavesTheFile) {
    const CurrentFolder here(Here());
    // Nothing listens on a free loopback port, so the connection is refused.
    Workstation("HERON", FreeLoopbackPort());
    const ScriptRun run = RunUpdaterScript("click PostVersionDate1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Socket Error # 10061", "Connection refused."}));
    // The file was written before the upload failed and keeps the build.
    EXPECT_EQ(ReadWholeFile(Here() / "vUpdateVersion.txt"), "1.0.0.14\r\n");
}

TEST_F(Publish, ARefusedUploadIsLoggedInTheServersWords) {
    FtpScript script;
    script.replies["CWD public_html/dmdocuments/tkrplxupdate"] = "550 public_html/dmdocuments/tkrplxupdate: No such file or directory.\r\n";
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    const CurrentFolder here(Here());
    Workstation("HERON", server.Port());
    const ScriptRun run = RunUpdaterScript("click PostVersionDate1\ndump\n");
    // The log holds the text of the 550 reply to CWD, without its code and line end.
    EXPECT_EQ(run.Log(), (Lines{"public_html/dmdocuments/tkrplxupdate: No such file or directory."}));
    EXPECT_EQ(ReadWholeFile(Here() / "vUpdateVersion.txt"), "1.0.0.14\r\n");
}

}  // namespace
