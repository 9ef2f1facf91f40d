// An update's install through the window, as a user meets it: the window checks the download and
// hands it to the install helper, which puts it in place elevated. A good update ends with the
// lines it always did; an attack on the way ends with the old file in place and a message that
// names what was refused, never with "Updated".
#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "SDIMAIN_update_fixture.h"
#include "install/machine_record.h"
#include "platform/paths.h"
#include "support/script_run.h"
#include "support/workstation.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

Lines Updated(const std::string& file) {
    return {"Downloading " + file, "Saving to file...", file + " saved...", "Creating update command...",
            "Executing update command...Prompt may need action", "Update command executed...", "Cleaning up...",
            "Temp Files deleted...", "Application " + file + " Updated..."};
}

// The issued line of a signature file.
std::string IssuedOf(const std::string& signatureFile) {
    std::smatch match;
    std::regex_search(signatureFile, match, std::regex("\nissued ([^\n]*)\n"));
    return match[1];
}

struct Component {
    const char* button;
    const char* label;
    const char* file;
    const char* installed;  // below the installation root
    const char* versionFile;
    const char* completeText;
};

const Component kComponents[] = {
    {"Button1", "lblPLXVDate", "plx.exe", "plx/plx.exe", "PLXVersion.txt", "PLX Update complete"},
    {"Button4", "lblPLXdllVDate", "plxdll.dll", "plx/plxdll.dll", "DLLVersion.txt", "Reports Update complete"},
    {"Button2", "lblTKRVDate", "tkr.exe", "tkr/tkr.exe", "TKRVersion.txt", "TKR Update complete"},
    {"Button3", "lblDVVDate", "dv.exe", "tkr/dv.exe", "DVVersion.txt", "DV Update complete"},
};

class Install : public Update {
protected:
    // How the shell log's line of the helper's elevated start begins, up to its parameters.
    static std::string HelperStart() { return "runas\t" + EscapeForLine(FromUtf8(VORL_INSTALL_HELPER_PATH)) + "\t"; }
};

// The helper is started with the component's name, the version announced and the channel's name:
// nothing of the download folder, the user's profile or any other path.
TEST_F(Install, EachComponentGoesInPlaceThroughTheHelper) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.file);
        Update::Install(c.installed, DemoFile("1.0.0.14", c.file));
        Publish(c.versionFile, "1.0.0.15\r\n");
        PublishSigned(c.file, DemoFile("1.0.0.15", c.file));
        const ScriptRun run = RunUpdaterScript(std::string("click ") + c.button + "\ndump\n");
        Lines expected = {"Build 1.0.0.15 available"};
        const Lines updated = Updated(c.file);
        expected.insert(expected.end(), updated.begin(), updated.end());
        EXPECT_EQ(run.Log(), expected);
        EXPECT_EQ(run.Field(c.label, "text"), c.completeText);
        EXPECT_EQ(ReadWholeFile(Installed(c.installed)), DemoFile("1.0.0.15", c.file));
        const std::string signatureFile = ReadWholeFile(server_.Root() / kUpdateFolder.substr(1) / (std::string(c.file) + ".sig"));
        EXPECT_EQ(RecordedIssued(FromUtf8(c.file)), IssuedOf(signatureFile)) << "the time it was signed is kept";
        const std::string log = ShellLog();
        const std::string start = HelperStart() + "component " + c.file + " 1.0.0.15 ";
        ASSERT_TRUE(log.starts_with(start) && log.ends_with("\t\t0\n")) << log;
        const std::string channel = log.substr(start.size(), log.size() - start.size() - 4);
        EXPECT_NE(channel.find("vorl-install-"), std::string::npos) << log;
        for (const char* path : {":", "/", "Downloads"}) EXPECT_EQ(channel.find(path), std::string::npos) << log;
        fs::remove(prefix_.path() / "shell.log");
    }
}

TEST_F(Install, TodaysLinesEndEveryGoodUpdate) {
    struct Case {
        const char* what;
        const char* installedFixture;  // a fixture below tests' fixtures, or nullptr: the demonstration's 1.0.0.14
        bool installed;                // false: nothing installed, its folder missing
        std::string published;         // the bytes of plx.exe
        std::optional<std::string> recorded;
        std::optional<std::string> issued;
    };
    const std::string trailingBlank = ReadWholeFile(fs::path(VORL_FIXTURES_DIR) / "trailing_blank.dll");  // "1.0.0.15 "
    const Case cases[] = {
        {"a FileVersion with a trailing blank", nullptr, true, trailingBlank, std::nullopt, std::nullopt},
        {"signed at the time recorded", nullptr, true, DemoFile("1.0.0.15", "plx.exe"), "2026-12-14T05:00:00Z",
         "2026-12-14T05:00:00Z"},
        {"a first install, its folder missing", nullptr, false, DemoFile("1.0.0.15", "plx.exe"), std::nullopt, std::nullopt},
    };
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    Publish("vUpdateVersion.txt", "1.0.0.14\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetMachineRecord(prefix_);
        fs::remove_all(Installed("plx"));
        driveC_.WillMake("Program Files (x86)/vorl/plx/plx.exe");
        if (c.installed) Update::Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
        if (c.recorded) RecordIssued(u"plx.exe", *c.recorded);
        PublishSigned("plx.exe", c.published, {std::nullopt, c.issued});
        // A component that is not installed has its button enabled by a "Check for Update" that finds
        // the program current.
        const ScriptRun run = RunUpdaterScript("click GetVersionDate1\nclick Button1\ndump\n", WithoutProxy());
        Lines expected = {"Build 1.0.0.15 available"};
        const Lines updated = Updated("plx.exe");
        expected.insert(expected.end(), updated.begin(), updated.end());
        EXPECT_EQ(run.Log(), expected);
        EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), c.published);
    }
}

// Every way in which an attacker, or an error, could make the window install something other than
// the publisher's newest build as announced: each ends with the old file in place and a message
// that names the file and what was refused.
TEST_F(Install, AttacksEndWithTheOldFileAndTheReason) {
    const std::string build14 = DemoFile("1.0.0.14", "plx.exe");
    const std::string build15 = DemoFile("1.0.0.15", "plx.exe");
    std::string threeLines = SignatureFileOf("plx.exe", build15);
    threeLines = std::regex_replace(threeLines, std::regex("version [^\n]*\nissued [^\n]*\n"), "");
    const std::string missingHelper = std::string(VORL_INSTALL_HELPER_PATH) + ".missing";
    struct Case {
        const char* what;
        std::string installed;
        std::string announced;
        std::string served;
        std::string signatureFile;
        std::optional<std::string> recorded;
        std::optional<std::string> helper;
        std::string message;  // its beginning
    };
    const Case cases[] = {
        {"the signature file of another build", build14, "1.0.0.15", build15, SignatureFileOf("plx.exe", build14), std::nullopt,
         std::nullopt, "plx.exe is not signed by the publisher (its SHA-256 is not the one plx.exe.sig was made for)"},
        {"an older build signed before the one installed", build15, "1.0.0.14", build14,
         SignatureFileOf("plx.exe", build14, Signer::TestKey, {std::nullopt, "2026-12-01T00:00:00Z"}),
         "2026-12-10T00:00:00Z", std::nullopt,
         "plx.exe was not installed: it was signed at 2026-12-01T00:00:00Z, before the build installed last "
         "(2026-12-10T00:00:00Z); an older signed build is not installed again."},
        {"a version text naming another build", build14, "1.0.0.16", build15, SignatureFileOf("plx.exe", build15), std::nullopt,
         std::nullopt, "plx.exe was not installed: it is signed as version 1.0.0.15, but version 1.0.0.16 was announced."},
        {"a file signed as a version it is not", build14, "1.0.0.15", build14,
         SignatureFileOf("plx.exe", build14, Signer::TestKey, {"1.0.0.15", std::nullopt}), std::nullopt, std::nullopt,
         "plx.exe was not installed: it is signed as version 1.0.0.15, but the file itself is version 1.0.0.14."},
        {"a signature file in the earlier three-line form", build14, "1.0.0.15", build15, threeLines, std::nullopt, std::nullopt,
         "plx.exe is not signed by the publisher (plx.exe.sig is malformed: "},
        {"a missing helper", build14, "1.0.0.15", build15, SignatureFileOf("plx.exe", build15), std::nullopt, missingHelper,
         "plx.exe was not installed: the install helper \"" + EscapeForLine(platform::FullPathName(FromUtf8(missingHelper))) +
             "\" is missing. Reinstall vorl Updater."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Update::Install("plx/plx.exe", c.installed);
        ForgetMachineRecord(prefix_);
        if (c.recorded) RecordIssued(u"plx.exe", *c.recorded);
        const ChangedVariable helper("VORL_INSTALL_HELPER", c.helper);
        Publish("PLXVersion.txt", c.announced);
        Publish("plx.exe", c.served);
        Publish("plx.exe.sig", c.signatureFile);
        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
        const Lines log = run.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log.back().starts_with(c.message)) << ::testing::PrintToString(log);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Application plx.exe Updated..."), 0);
        EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available");
        EXPECT_TRUE(ReadWholeFile(Installed("plx/plx.exe")) == c.installed) << "the old file stays";
        EXPECT_EQ(RecordedIssued(u"plx.exe"), c.recorded);
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << "refused before anything ran elevated";
    }
}

// Another process keeps putting its own bytes in the download's place while the update runs. What
// the helper installs is checked against the signature after it has the bytes, so those bytes are
// never installed: the update is refused, or installs the publisher's file if the window handed it
// over before the swap. "Updated" is shown only with the publisher's file in place.
TEST_F(Install, BytesSwappedIntoTheDownloadFolderAreNeverInstalled) {
    const std::string build14 = DemoFile("1.0.0.14", "plx.exe");
    const std::string build15 = DemoFile("1.0.0.15", "plx.exe");
    std::string planted = build15;
    planted[planted.size() - 1] ^= 0x55;  // still version 1.0.0.15
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", build15);
    std::size_t refused = 0;
    for (int trial = 0; trial < 3; ++trial) {
        Update::Install("plx/plx.exe", build14);
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            const fs::path mine = Downloads() / "mine.tmp";
            while (!stop) {
                WriteWholeFile(mine, planted);
                std::error_code ignored;
                fs::rename(mine, Downloads() / "plx.exe", ignored);
            }
        });
        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
        stop = true;
        swapper.join();
        const std::string installed = ReadWholeFile(Installed("plx/plx.exe"));
        EXPECT_TRUE(installed != planted) << "the planted bytes were installed";
        const bool updated = run.Log().back() == "Application plx.exe Updated...";
        EXPECT_TRUE(installed == (updated ? build15 : build14)) << run.Log().back();
        refused += updated ? 0 : 1;
    }
    RecordProperty("refused", static_cast<int>(refused));
}

}  // namespace
