// "Remote Support": the support program is started from the current folder only, and its absence
// is said in a box.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "peers/loopback_port.h"
#include "platform/module.h"
#include "support/environment.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

class QuickSupport : public PrefixTest {
protected:
    void SetUp() override {
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=" + RegString(prefix_.WindowsPath('d', u"dl")) +
                                   "\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
    }

    const std::optional<ComputerNamed> name_ = NamedWherePossible("HERON");  // the workstation without a proxy
    // No update server: the version check before the command fails on a closed port.
    const ChangedVariable updateUrl_{"VORL_UPDATE_URL",
                                     "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/dmdocuments/tkrplxupdate/"};

    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }
};

const std::string kQuickSupport = "TeamViewerQS_en-idcr5mw2kq.exe";

TEST_F(QuickSupport, StartsTheProgramOfTheCurrentFolder) {
    const CurrentFolder here(prefix_.path() / "here");
    WriteWholeFile(prefix_.path() / "here" / kQuickSupport, "MZ");
    const ScriptRun run = RunUpdaterScript("click QuickSupport1\ndump\n");
    EXPECT_EQ(ShellLog(), "open\t" + kQuickSupport + "\t\t\t1\n");
    EXPECT_EQ(run.output.find("modal"), std::string::npos) << run.output;
}

TEST_F(QuickSupport, BesideTheProgramOnlyIsNotFound) {
    const CurrentFolder here(prefix_.path() / "elsewhere");
    const fs::path beside = fs::path(ToUtf8(platform::ModuleFileName())).parent_path() / kQuickSupport;
    WriteWholeFile(beside, "MZ");
    struct Remove {
        fs::path file;
        ~Remove() { fs::remove(file); }
    } remove{beside};

    // The publisher's workstation has no proxy; on Windows, whose computer name no test chooses,
    // the check would otherwise look up the name "proxy".
    const ScriptRun run =
        RunUpdaterScript("type Edit1 typed\ninvoke GetVersionDate1\nclick QuickSupport1\ndump\n", WithoutProxy());
    const std::string box = run.output.substr(run.output.find("modal "));
    // The message box's layout: OK at the right under the message, the error icon beside it.
    EXPECT_EQ(box,
              "modal File Not Found\n"
              "modal-text Quick Support application missing.\n"
              "modal-button OK\n"
              "control #0 visible=1 enabled=1 bold=1 bounds=226,46,74,23 text=OK\n"
              "control Image visible=1 enabled=1 bold=1 bounds=16,10,32,32 text=\n"
              "control Message visible=1 enabled=1 bold=1 bounds=62,10,238,13 text=Quick Support application missing.\\r\\n\n"
              "cursor crDefault\n");
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));

    const ScriptRun answered =
        RunUpdaterScript("invoke GetVersionDate1\nanswer OK\nclick QuickSupport1\ndump\n", WithoutProxy());
    const Lines log = answered.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "This Build: 1.0.0.14") << "the log is as the command before left it";
}

}  // namespace
