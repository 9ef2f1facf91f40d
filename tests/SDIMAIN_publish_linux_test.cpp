// "Post Version Date" from a program whose version section was taken out with objcopy, which
// works on this platform's own executable format only.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "peers/ftp_script.h"
#include "support/mail_sink.h"
#include "support/program_run.h"
#include "support/publish_fixture.h"

namespace fs = std::filesystem;

namespace {

// The real program, its version data taken out, run by the script driver in a process of its own.
TEST_F(Publish, AnUpdaterWithoutABuildStringPostsAnEmptyLine) {
    const fs::path bare = prefix_.path() / "bare-updater";
    const ProgramRun strip =
        RunProgram("objcopy", {"--remove-section", ".vorl.version", VORL_UPDATER_PATH, bare.string()}, prefix_.path());
    ASSERT_EQ(strip.exitCode, 0) << strip.err;
    FtpScript script;
    ScriptedServer server(script.Script(), ScriptedServer::LineProtocol);
    Workstation("HERON", server.Port());
    LayOutLoopbackMail();
    fs::create_directories(Here());
    // The about box made at start-up says first that the program carries no version data.
    WriteWholeFile(Here() / "script.txt", "key Escape\nclick PostVersionDate1\ndump\n");

    ProgramOptions inHere;
    inHere.workFolder = Here();
    const ProgramRun bareRun = RunProgram(bare, {"--headless", "--script", "script.txt"}, Here(), inHere);
    ASSERT_EQ(bareRun.exitCode, 0) << bareRun.out << bareRun.err;
    const std::string& output = bareRun.out;
    EXPECT_NE(output.find("modal-text No version data saved in exe file.\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nlog Posted Build: \n"), std::string::npos) << output;
    EXPECT_EQ(ReadWholeFile(Here() / "vUpdateVersion.txt"), "\r\n");
    server.WaitUntilIdle();
    EXPECT_EQ(script.received->bytes, "\r\n");
}

}  // namespace
