// The window's side of the install helper, against helpers that do not do their work: what the
// window shows comes from its own check of the installed file and from the helper's exit code,
// never from the helper's word alone.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "SDIMAIN.h"
#include "SDIMAIN_update_fixture.h"
#include "support/script_run.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

class FakeHelper : public Update {
protected:
    void SetUp() override {
        Update::SetUp();
        Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
        Publish("PLXVersion.txt", "1.0.0.15");
        PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    }

    // A helper that runs body (a shell script's lines) instead of doing its work.
    void HelperDoing(const std::string& body) {
        const fs::path helper = prefix_.path() / "fake-helper";
        std::ofstream(helper) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(helper, fs::perms::owner_all);
        helper_.Set(helper.string());
    }

    ChangedVariable helper_{"VORL_INSTALL_HELPER"};
};

TEST_F(FakeHelper, OnlyTheSignedFileInPlaceIsUpdated) {
    const std::string target = "C:\\\\Program Files (x86)\\\\vorl\\\\plx\\\\plx.exe";
    struct Case { const char* what; std::string body; std::string message; };
    const Case cases[] = {
        {"a helper that says it did the work and did nothing", "exit 0",
         "plx.exe was not installed: the file \"" + target + "\" is not the one plx.exe.sig was made for."},
        {"a helper that removed the file", "rm -f \"$VORL_PREFIX/drive_c/Program Files (x86)/vorl/plx/plx.exe\"; exit 0",
         "plx.exe was not installed: there is no file \"" + target + "\"."},
        {"a file in use", "exit 11", "plx.exe was not installed: the file \"" + target + "\" could not be replaced. It may be in use."},
        {"a helper that crashed", "kill -SEGV $$", "plx.exe is not confirmed: the install helper ended with exit code 255."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
        HelperDoing(c.body);
        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
        EXPECT_EQ(run.Log().back(), c.message);
        EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available");
        EXPECT_EQ(run.Field("Button1", "enabled"), "0");
    }
}

// The window waits for the helper no longer than its limit, and then says the install is not
// confirmed.
TEST_F(FakeHelper, AHelperThatDoesNotEndInTimeIsNotConfirmed) {
    HelperDoing("exec sleep 5");
    ScriptHooks hooks;
    hooks.prepare = [](TSDIAppForm& form) { form.HelperWaitLimit = 1s; };
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n", hooks);
    EXPECT_EQ(run.Log().back(), "The install helper \"" + (prefix_.path() / "fake-helper").string() +
                                    "\" has not finished after 1 second: the install of plx.exe is not confirmed.");
    EXPECT_TRUE(ReadWholeFile(Installed("plx/plx.exe")) == DemoFile("1.0.0.14", "plx.exe"));
}

}  // namespace
