// The install helper run as the window runs it, and handed what a window under attack or in error
// could hand it: it installs only bytes the publisher signed, as the version announced, no older
// than the build installed last, and leaves nothing of a refused file behind.
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "InstallHelper.h"
#include "SDIMAIN.h"
#include "SDIMAIN_update_fixture.h"
#include "base/command_line.h"
#include "install/machine_record.h"
#include "platform/helper_channel.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "support/held_file.h"
#include "support/workstation.h"
#include "support/script_run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kSignedAt = "2026-12-14T05:00:00Z";

class InstallHelper : public Update {
protected:
    void SetUp() override {
        Update::SetUp();
        Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    }

    // What the window hands over for plx.exe: bytes saved in the download folder, a signature file.
    struct Handed {
        std::string bytes = DemoFile("1.0.0.15", "plx.exe");
        std::string signatureFile = SignatureFileOf("plx.exe", DemoFile("1.0.0.15", "plx.exe"), Signer::TestKey,
                                                    {std::nullopt, kSignedAt});
        std::u16string file = u"plx.exe";
        std::u16string announced = u"1.0.0.15";
        bool saved = true;  // false: the window's download is gone before it is handed over
    };

    // Runs the helper as the window does, with the window's wait; its exit code and reply.
    HelperRun Run(const Handed& handed, std::chrono::milliseconds limit = kHelperWaitLimit) {
        const fs::path saved = Downloads() / "plx.exe";
        fs::remove(saved);
        if (handed.saved) WriteWholeFile(saved, handed.bytes);
        const HelperPayload payload{handed.signatureFile, prefix_.WindowsPath('d', u"Downloads\\plx.exe")};
        const HelperCommand command = HelperCommand::Component(handed.file, handed.announced);
        HelperRun run;
        RunUpdaterScript("", {[&](TSDIAppForm& form) {
                                  run = RunInstallHelper(form, InstallHelperPath(u"test"), command, &payload, limit,
                                                         u"the test's install");
                              },
                              nullptr});
        return run;
    }

    // Nothing but the installed file in its folder: no staging file stays behind.
    void ExpectNoStagingFile() {
        for (const auto& entry : fs::directory_iterator(Installed("plx")))
            EXPECT_EQ(entry.path().filename(), "plx.exe") << "left behind: " << entry.path();
    }
};

TEST_F(InstallHelper, InstallsTheSignedFileAndRecordsWhenItWasSigned) {
    const HelperRun run = Run({});
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_TRUE(run.reply.has_value());
    EXPECT_EQ(run.reply->outcome, InstallOutcome::Done);
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.15", "plx.exe"));
    EXPECT_EQ(RecordedIssued(u"plx.exe"), kSignedAt);
    ExpectNoStagingFile();
}

// Everything a window could hand over that is not the publisher's file as announced is refused
// in the helper's own check, whatever the window checked before: the installed file and the
// record stay as they were, and nothing of the refused file is left.
TEST_F(InstallHelper, RefusesWhatIsNotThePublishersFileAsAnnounced) {
    const std::string newer = "2026-12-20T00:00:00Z";
    const std::string build15 = DemoFile("1.0.0.15", "plx.exe");
    const std::string build14 = DemoFile("1.0.0.14", "plx.exe");
    std::string threeLines = SignatureFileOf("plx.exe", build15);
    threeLines = std::regex_replace(threeLines, std::regex("version [^\n]*\nissued [^\n]*\n"), "");
    struct Case { const char* what; Handed handed; std::optional<std::string> recorded; InstallOutcome outcome; };
    const auto with = [](auto change) {
        Handed handed;
        change(handed);
        return handed;
    };
    const Case cases[] = {
        {"bytes other than those signed", with([&](Handed& h) { h.bytes[h.bytes.size() / 2] ^= 1; }), std::nullopt,
         InstallOutcome::ChangedOnTheWay},
        {"a signature file of another build", with([&](Handed& h) { h.signatureFile = SignatureFileOf("plx.exe", build14); }),
         std::nullopt, InstallOutcome::ChangedOnTheWay},
        {"a key no build trusts", with([&](Handed& h) { h.signatureFile = SignatureFileOf("plx.exe", build15, Signer::Untrusted); }),
         std::nullopt, InstallOutcome::NotSigned},
        {"the signature of another file", with([&](Handed& h) { h.signatureFile = SignatureFileOf("tkr.exe", build15); }),
         std::nullopt, InstallOutcome::NotSigned},
        {"the earlier three-line form", with([&](Handed& h) { h.signatureFile = threeLines; }), std::nullopt,
         InstallOutcome::NotSigned},
        {"another version announced", with([](Handed& h) { h.announced = u"1.0.0.16"; }), std::nullopt,
         InstallOutcome::VersionNotAnnounced},
        {"a file signed as a version it is not",
         with([&](Handed& h) {
             h.bytes = build14;
             h.signatureFile = SignatureFileOf("plx.exe", build14, Signer::TestKey, {"1.0.0.15", kSignedAt});
         }),
         std::nullopt, InstallOutcome::FileVersionDiffers},
        {"signed before the build installed last", {}, newer, InstallOutcome::OlderThanInstalled},
        {"a name the lists do not hold", with([](Handed& h) { h.file = u"..\\..\\Windows\\System32\\evil.dll"; }),
         std::nullopt, InstallOutcome::UnknownTarget},
        {"a download gone before it was handed over", with([](Handed& h) { h.saved = false; }), std::nullopt,
         InstallOutcome::NotReceived},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.recorded) RecordIssued(u"plx.exe", *c.recorded);
        const HelperRun run = Run(c.handed);
        EXPECT_EQ(run.exitCode, static_cast<std::uint32_t>(c.outcome));
        EXPECT_TRUE(ReadWholeFile(Installed("plx/plx.exe")) == DemoFile("1.0.0.14", "plx.exe"));
        EXPECT_EQ(RecordedIssued(u"plx.exe"), c.recorded);
        ExpectNoStagingFile();
        ForgetMachineRecord(prefix_);
    }
}

// The same build may be installed again, and a later one over it; a first install makes the
// component's folder.
TEST_F(InstallHelper, AcceptsTheSameTimeALaterOneAndAFirstInstall) {
    RecordIssued(u"plx.exe", kSignedAt);
    EXPECT_EQ(Run({}).exitCode, 0u) << "signed at the recorded time";
    Handed later;
    later.signatureFile = SignatureFileOf("plx.exe", later.bytes, Signer::TestKey, {std::nullopt, "2026-12-15T00:00:00Z"});
    EXPECT_EQ(Run(later).exitCode, 0u);
    EXPECT_EQ(RecordedIssued(u"plx.exe"), "2026-12-15T00:00:00Z");

    Handed dll;
    dll.file = u"plxdll.dll";
    dll.bytes = DemoFile("1.0.0.15", "plxdll.dll");
    dll.signatureFile = SignatureFileOf("plxdll.dll", dll.bytes);
    driveC_.WillMake("Program Files (x86)/vorl/plx/plxdll.dll");
    fs::remove(Installed("plx/plx.exe"));
    fs::remove(Installed("plx"));
    EXPECT_EQ(Run(dll).exitCode, 0u);
    EXPECT_EQ(ReadWholeFile(Installed("plx/plxdll.dll")), dll.bytes);
}

// A component in use cannot be replaced: the old file stays, and the staged one goes.
TEST_F(InstallHelper, ATargetInUseStaysAndNoStagedFileIsLeft) {
    const HeldFile held(Installed("plx/plx.exe"), prefix_);
    if (!held.Refused().empty()) GTEST_SKIP() << held.Refused();
    const HelperRun run = Run({});
    EXPECT_EQ(run.exitCode, static_cast<std::uint32_t>(InstallOutcome::InUse));
    EXPECT_FALSE(RecordedIssued(u"plx.exe").has_value());
    ExpectNoStagingFile();
}

// Started as the window starts it, on a channel that never brings anything: the helper gives up
// when its own time is out, well before the window would.
TEST_F(InstallHelper, EndsWhenItsOwnTimeIsOut) {
    const ChangedVariable limit("VORL_INSTALL_TIME_LIMIT", "1");
    platform::HelperChannel channel = platform::HelperChannel::Listen();
    HelperCommand command = HelperCommand::Component(u"plx.exe", u"1.0.0.15");
    command.channel = channel.Name();
    platform::ShellProcess helper = platform::RunElevated(0, FromUtf8(VORL_INSTALL_HELPER_PATH),
                                                          *JoinCommandLine(HelperArguments(command)), platform::SW_HIDE);
    channel.AcceptFrom(helper.Id());
    for (int i = 0; i < 500 && !helper.Ended(); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(helper.ExitCode(), static_cast<std::uint32_t>(InstallOutcome::TimedOut));
    ExpectNoStagingFile();
}

// A build for users starts the helper only from the folder the installer recorded for the machine.
TEST_F(InstallHelper, ABuildForUsersFindsItInTheFolderTheInstallerRecorded) {
    EXPECT_EQ(HelperInInstallFolder(), u"") << "nothing recorded, no helper";
    namespace reg = platform::registry;
    reg::KeyPtr key;
    ASSERT_EQ(reg::CreateKey(reg::Hive::LocalMachine, kMachineKey, key), reg::ERROR_SUCCESS);
    ASSERT_EQ(reg::SetValue(*key, kInstallFolderValue, reg::REG_SZ, reg::TextData(u"E:\\Tools\\vorl Updater")),
              reg::ERROR_SUCCESS);
#ifdef _WIN32
    EXPECT_EQ(HelperInInstallFolder(), u"E:\\Tools\\vorl Updater\\vorl-install.exe");
#else
    EXPECT_EQ(HelperInInstallFolder(), u"E:\\Tools\\vorl Updater\\vorl-install");
#endif
}

TEST_F(InstallHelper, TakesNoOtherCommand) {
    for (const UString parameters : {u"", u"copy D:\\Downloads\\plx.exe C:\\Windows\\System32\\plx.exe", u"shortcut 9"}) {
        platform::ShellProcess helper =
            platform::RunElevated(0, FromUtf8(VORL_INSTALL_HELPER_PATH), parameters, platform::SW_HIDE);
        for (int i = 0; i < 500 && !helper.Ended(); ++i) std::this_thread::sleep_for(20ms);
        EXPECT_EQ(helper.ExitCode(), static_cast<std::uint32_t>(InstallOutcome::BadCommandLine)) << ToUtf8(parameters);
    }
}

}  // namespace
