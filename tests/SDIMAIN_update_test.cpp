// Update checks, downloads and installs end to end, through the script driver against nginx and
// scripted servers; the component is put in place by the install helper the window starts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SDIMAIN.h"
#include "SDIMAIN_update_fixture.h"
#include "peers/loopback_port.h"
#include "peers/scripted_server.h"
#include "support/held_file.h"
#include "peers/tinyproxy.h"
#include "support/leftovers.h"
#include "platform/paths.h"
#include "support/script_run.h"
#include "support/under_wine.h"
#include "support/workstation.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Short alias for the update folder's path on the server, used to build URLs and request paths.
const std::string& kFolder = kUpdateFolder;

// The names of the files in a folder, in order.
Lines FilesIn(const fs::path& folder) {
    // directory_iterator gives no set order, so the names are sorted to make comparisons with a
    // fixed list exact.
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Records every position the progress bar is given and every immediate repaint.
class BarRecorder : public ui::ControlPeer {
public:
    // Installed as the bar's peer. Each Position change appends the bar's new position and each
    // immediate repaint appends -1, so one vector keeps positions and paints in the order they
    // happened.
    BarRecorder(ui::TProgressBar& bar, std::vector<int>& positions) : bar_(bar), positions_(positions) {}
    void Changed(ui::Change what) override {
        if (what == ui::Change::Position) positions_.push_back(bar_.Position());
    }
    // -1 marks a repaint, so a repeat of the same position still shows in the sequence as a paint.
    void Repaint() override { positions_.push_back(-1); }

private:
    // Holds references only, so the bar and the vector must outlive the recorder, which the form
    // owns once SetPeer is given it.
    ui::TProgressBar& bar_;
    std::vector<int>& positions_;
};

TEST_F(Update, AnOlderInstalledBuildIsReplacedByThePublishedOne) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));

    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");

    // The ten lines of a full update in order, from the check through the elevated helper to the
    // clean-up.
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "Saving to file...",
                                "plx.exe saved...", "Creating update command...",
                                "Executing update command...Prompt may need action", "Update command executed...",
                                "Cleaning up...", "Temp Files deleted...", "Application plx.exe Updated..."}));
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update complete");
    EXPECT_EQ(run.Field("lblPLXVDate", "bold"), "1");
    EXPECT_EQ(run.Field("Button1", "enabled"), "1");
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.15", "plx.exe"));
    EXPECT_EQ(ReadWholeFile(Downloads() / "plx.exe"), DemoFile("1.0.0.15", "plx.exe")) << "the download stays";
    // Afterwards the download folder holds only the component; no update.bat or other script is
    // left beside it.
    EXPECT_EQ(FilesIn(Downloads()), Lines{"plx.exe"}) << "no script beside it";
}

// The dumps of one run, each as a run of its own, so that Field and Log read each.
std::vector<ScriptRun> Dumps(const ScriptRun& run) {
    // Splits the output after each line beginning "clipboard ", which ends a dump. Each piece runs
    // from the end of the previous one, so text before the first dump belongs to the first piece.
    // For "a\nclipboard x\nb\nclipboard y\n" the pieces are "a\nclipboard x\n" and "b\nclipboard
    // y\n", each carrying the run's exit code.
    std::vector<ScriptRun> dumps;
    std::size_t begin = 0;
    for (std::size_t at; (at = run.output.find("\nclipboard ", begin)) != std::string::npos;) {
        const std::size_t end = run.output.find('\n', at + 1);
        dumps.push_back({run.output.substr(begin, end + 1 - begin), run.exitCode});
        begin = end + 1;
    }
    return dumps;
}

// What the user is told must be true: each case ends with every update button either having
// installed the new build, with the usual lines, or having failed through the crash reporter
// with the old build in place; never "Updated" with the old build.
TEST_F(Update, UpdatedIsShownOnlyWhenTheNewBuildIsInstalled) {
    // button and label are control names, file is the name on the server, installed is the path
    // below Program Files (x86)\vorl, and name is the label's prefix.
    struct Component { const char* button; const char* label; const char* file; const char* installed; const char* name; };
    const Component plx{"Button1", "lblPLXVDate", "plx.exe", "plx/plx.exe", "PLX"};
    const Component tkr{"Button2", "lblTKRVDate", "tkr.exe", "tkr/tkr.exe", "TKR"};
    const std::string plxTarget = EscapeForLine(u"C:\\Program Files (x86)\\vorl\\plx\\plx.exe");
    // The line logged when the held plx.exe cannot be overwritten, naming the escaped target path.
    const std::string inUse = "plx.exe was not installed: the file \"" + plxTarget + "\" could not be replaced. It may be in use.";
    // component refers to plx or tkr above, which outlive every case. An empty failure means the
    // click must end in an update.
    struct Click { const Component& component; std::string failure; };  // no failure: updated
    struct Case {
        const char* name;
        std::u16string folder;  // the download folder, below drive D:
        bool holdPlx;           // the installed plx.exe is in use
        bool refuseElevation;
        std::vector<Click> clicks;
    };
    const Case cases[] = {
        {"a component in use", u"Downloads", true, false, {{plx, inUse}}},
        {"an accented download folder", u"Dossier Ren\u00e9e\\sub dir", false, false, {{plx, ""}}},
        {"two update buttons back to back", u"Downloads", false, false, {{plx, ""}, {tkr, ""}}},
        {"a refused elevation prompt", u"Downloads", false, true,
         {{plx, "Cannot run \"" + EscapeForLine(platform::FullPathName(FromUtf8(VORL_INSTALL_HELPER_PATH))) + "\". " + CanceledByUserText()}}},
    };
    for (const Component& c : {plx, tkr}) {
        Publish(std::string(c.name) + "Version.txt", "1.0.0.15\r\n");
        PublishSigned(c.file, DemoFile("1.0.0.15", c.file));
    }
    std::vector<std::string> notHere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Component& component : {plx, tkr}) Install(component.installed, DemoFile("1.0.0.14", component.file));
        std::u16string folder = c.folder;
        // The folder is given in Windows form. Its backslashes become slashes only so it can be
        // created on the host below the prefix's D:.
        std::replace(folder.begin(), folder.end(), u'\\', u'/');
        fs::create_directories(prefix_.Drive('d') / fs::path(folder));
        UseDownloadFolder(c.folder);
        // An elevation file saying no makes the elevation prompt refuse. It is removed at the end
        // of the case so that later cases are not refused.
        if (c.refuseElevation) WriteWholeFile(prefix_.path() / "elevation", "no\n");
        std::unique_ptr<HeldFile> held;
        // A held plx.exe makes replacement fail. Where the system cannot hold the file, the case
        // is noted and skipped while the other cases still run.
        if (c.holdPlx) held = std::make_unique<HeldFile>(Installed(plx.installed), prefix_);
        if (held && !held->Refused().empty()) {
            notHere.push_back(std::string(c.name) + ": " + held->Refused());
            continue;
        }
        std::string script;
        // One click and one dump per entry, so Dumps yields exactly one piece per click, as the
        // assertion below checks.
        for (const Click& click : c.clicks) script += std::string("click ") + click.component.button + "\ndump\n";
        const std::vector<ScriptRun> dumps = Dumps(RunUpdaterScript(script));
        // The hold is released before the installed files are read back.
        held.reset();
        ASSERT_EQ(dumps.size(), c.clicks.size());
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            const Component& component = c.clicks[i].component;
            const std::string& failure = c.clicks[i].failure;
            const std::string file = component.file, name = component.name;
            // The six lines up to the helper's start are the same for success and failure. Success
            // adds four more lines; failure adds the one error line.
            Lines expected = {"Build 1.0.0.15 available", "Downloading " + file, "Saving to file...", file + " saved...",
                              "Creating update command...", "Executing update command...Prompt may need action"};
            if (failure.empty()) {
                expected.insert(expected.end(), {"Update command executed...", "Cleaning up...", "Temp Files deleted...",
                                                 "Application " + file + " Updated..."});
            } else {
                expected.push_back(failure);  // the crash reporter's line
            }
            EXPECT_EQ(dumps[i].Log(), expected) << file;
            // Both outcomes leave the label bold; only its text tells an installed update from one
            // still available.
            EXPECT_EQ(dumps[i].Field(component.label, "text"), name + (failure.empty() ? " Update complete" : " Update available"));
            EXPECT_EQ(dumps[i].Field(component.label, "bold"), "1") << file;
            // A failed click leaves its button disabled; a successful one leaves it enabled.
            EXPECT_EQ(dumps[i].Field(component.button, "enabled"), failure.empty() ? "1" : "0") << file;
            EXPECT_TRUE(ReadWholeFile(Installed(component.installed)) ==
                        DemoFile(failure.empty() ? "1.0.0.15" : "1.0.0.14", file))
                << file << (failure.empty() ? " is the new build" : " is the old build still");
        }
        fs::remove(prefix_.path() / "elevation");
    }
    // Skipping only after the loop keeps the other cases' checks in force.
    if (!notHere.empty()) GTEST_SKIP() << "the other cases passed; not possible here: " << ::testing::PrintToString(notHere);
}

// Any difference is an update. The published file, which has no version of its own, is signed as
// such, so only the empty text announces it truly: every other update is refused after the download.
TEST_F(Update, PublishedTextIsComparedWholeAndTrimmed) {
    // The published tkr.exe is signed as a file with no version. So of all the announced texts,
    // only the empty one passes the check after the download.
    PublishSigned("tkr.exe", "MZ new");
    const std::string refused = "tkr.exe was not installed: it is signed as a file with no version, but version ";
    struct Case { std::string published; std::string label; Lines logged; };
    const Case cases[] = {
        {"  1.0.0.16 Beta \r\n\r\n", "No update required", {"Build 1.0.0.16 Beta available"}},
        {"\t1.0.0.16 Beta", "No update required", {"Build 1.0.0.16 Beta available"}},
        {"\xEF\xBB\xBF" "1.0.0.16 Beta\r\n", "TKR Update available", {"Build \xC3\xAF\xC2\xBB\xC2\xBF" "1.0.0.16 Beta available"}},
        {"1.0.0.16 Beta\r\n1.0.0.16 Beta", "TKR Update available", {"Build 1.0.0.16 Beta", "1.0.0.16 Beta available"}},
        {"1.0.0.16 BETA", "TKR Update available", {"Build 1.0.0.16 BETA available"}},
        {"1.0.0.15", "TKR Update available", {"Build 1.0.0.15 available"}},
        {"", "TKR Update complete", {"Build  available"}},
    };
    for (const Case& c : cases) {
        // Reinstalled in each case, since the empty-text case installs the published file.
        InstallFixture("tkr/tkr.exe", "beta.dll");  // "1.0.0.16 Beta"
        Publish("TKRVersion.txt", c.published);
        const ScriptRun run = RunUpdaterScript("click Button2\ndump\n");
        const Lines log = run.Log();
        // Only the first lines are compared, as many as the case lists; min keeps the slice inside
        // a shorter log.
        EXPECT_EQ(Lines(log.begin(), log.begin() + std::min(log.size(), c.logged.size())), c.logged) << c.published;
        EXPECT_EQ(run.Field("lblTKRVDate", "text"), c.label) << c.published;
        // Every case but "No update required" found an update, and only those cases make the label
        // bold.
        const bool found = c.label != "No update required";
        EXPECT_EQ(run.Field("lblTKRVDate", "bold"), found ? "1" : "0") << c.published;
        if (!found) {
            EXPECT_EQ(log.size(), 1u) << c.published;
        } else if (c.label == "TKR Update complete") {
            EXPECT_EQ(log.back(), "Application tkr.exe Updated...") << c.published;
        } else {
            // The line after "tkr.exe saved..." must be the refusal; ASSERT_LT makes sure such a
            // line exists before it is read.
            const auto saved = std::find(log.begin(), log.end(), "tkr.exe saved...");
            ASSERT_LT(saved + 1, log.end()) << c.published;
            EXPECT_TRUE(saved[1].starts_with(refused)) << saved[1];
            EXPECT_EQ(ReadWholeFile(Installed("tkr/tkr.exe")),
                      ReadWholeFile(std::filesystem::path(VORL_FIXTURES_DIR) / "beta.dll"));
        }
    }
}

// The installed dv.exe has no version and the published text trims to empty. Both are empty and so
// equal, which means no update.
TEST_F(Update, EmptyAgainstEmptyIsNoUpdate) {
    InstallFixture("tkr/dv.exe", "no_resources.dll");
    Publish("DVVersion.txt", "\r\n");
    const ScriptRun run = RunUpdaterScript("click Button3\ndump\n");
    EXPECT_EQ(run.Log(), Lines{"Build  available"});
    EXPECT_EQ(run.Field("lblDVVDate", "text"), "No update required");
}

TEST_F(Update, ACheckThatCannotBeMadeSaysSo) {
    Install("plx/plxdll.dll", DemoFile("1.0.0.14", "plxdll.dll"));
    // FreeLoopbackPort gives a port nothing listens on, so the check is refused at connect.
    PointAt("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + kFolder);
    const ScriptRun run = RunUpdaterScript("click Button4\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Socket Error # 10061", "Connection refused."}));
    EXPECT_EQ(run.Field("lblPLXdllVDate", "text"), "Update check failed");
    // The button stays enabled after a failed check, so the check can be tried again.
    EXPECT_EQ(run.Field("Button4", "enabled"), "1");
}

// The component is never published, so its download is answered with 404.
TEST_F(Update, AComponentMissingOnTheServerStopsTheInstall) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    // A file named update.bat is already in the download folder, and it must stay as the user
    // wrote it.
    WriteWholeFile(Downloads() / "update.bat", "the user's own script");
    Publish("PLXVersion.txt", "1.0.0.15");
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "HTTP/1.1 404 Not Found"}));
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available");
    EXPECT_EQ(run.Field("lblPLXVDate", "bold"), "1");
    // After a failed download the button is disabled while the label still offers the update.
    EXPECT_EQ(run.Field("Button1", "enabled"), "0");
    EXPECT_EQ(ReadWholeFile(Downloads() / "update.bat"), "the user's own script") << "no script of the program's";
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.14", "plx.exe"));
}

TEST_F(Update, ADownloadCutShortIsNeverInstalled) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    ScriptedServer server([](ScriptedConnection& connection) {
        const std::string request = connection.ReadRequest();
        if (request.find("PLXVersion.txt") != std::string::npos) {
            connection.Send(OkResponse("1.0.0.15", "Connection: close\r\n"));
            connection.Close();
            return;
        }
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(600, 'x'));
        connection.Close();
    });
    PointAt(ToUtf8(server.Url(kFolder)));
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "Connection Closed Gracefully."}));
    // Exactly two requests arrive: the version file and the component. Nothing is retried, and the
    // signature file is never asked for after a download that was cut off.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_NE(server.Requests()[1].find("GET /dmdocuments/tkrplxupdate/plx.exe "), std::string::npos);
    EXPECT_FALSE(fs::exists(Downloads() / "plx.exe"));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.14", "plx.exe"));
}

TEST_F(Update, ADownloadFolderThatDoesNotExist) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    // The settings name D:\Missing, which nothing creates. The save therefore fails with the
    // path-not-found text right after "Saving to file...".
    UseDownloadFolder(u"Missing");
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    const Lines log = run.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Saving to file...");
    EXPECT_EQ(log.back(), "Cannot create file \"" + LoggedOnD(u"Missing\\plx.exe") + "\". " + PathNotFoundText());
    EXPECT_FALSE(fs::exists(prefix_.Drive('d') / "Missing"));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
}

// The helper is handed the download's bytes, never its path: a download folder of any name, a
// percent or characters no code page of the system holds among them, installs like any other.
TEST_F(Update, ADownloadFolderOfAnyNameIsNoMatter) {
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    // A name in CJK characters, one with the euro sign and one with a percent. Each must install,
    // and none may appear in the shell's log, which shows what the helper was started with.
    for (const std::u16string folder : {u"\u65E5\u672C", u"Prix \u20AC", u"100% new"}) {
        // Reinstalled on each pass, since the previous pass installed 1.0.0.15.
        Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
        fs::create_directories(prefix_.Drive('d') / fs::path(folder));
        UseDownloadFolder(folder);
        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
        EXPECT_EQ(run.Log().back(), "Application plx.exe Updated...") << ToUtf8(folder);
        EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.15", "plx.exe")) << ToUtf8(folder);
        EXPECT_EQ(ShellLog().find(ToUtf8(folder)), std::string::npos) << ShellLog();
    }
}

// The label keeps the bold an update gave it; only its text changes.
TEST_F(Update, ALabelOnceBoldStaysBoldWhenNoUpdateIsRequired) {
    // The second check finds the build the first one installed.
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\nclick Button1\ndump\n");
    // The raw output holds both dumps, while Log and Field below read the second check. So the
    // first check's label is looked for in the text itself.
    ASSERT_NE(run.output.find(" text=PLX Update complete\n"), std::string::npos)
        << "the first check found an update: " << run.output;
    EXPECT_EQ(run.Log(), Lines{"Build 1.0.0.15 available"});
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "No update required");
    EXPECT_EQ(run.Field("lblPLXVDate", "bold"), "1");
}

// Blanks around the installed build string are no difference; and a version file announced with
// Content-Length 0 moves no bar (nothing to divide by).
TEST_F(Update, AnInstalledBuildWithBlanksAndAnEmptyAnnouncedFile) {
    InstallFixture("plx/plx.exe", "trailing_blank.dll");  // "1.0.0.15 "
    Publish("PLXVersion.txt", " 1.0.0.15\r\n");
    ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), Lines{"Build 1.0.0.15 available"});
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "No update required");

    InstallFixture("tkr/dv.exe", "no_resources.dll");
    // Answers every request with an empty body announced by Content-Length 0.
    ScriptedServer empty(ScriptedServer::Always("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    PointAt(ToUtf8(empty.Url(kFolder)));
    run = RunUpdaterScript("click Button3\ndump\n");
    EXPECT_EQ(run.Log(), Lines{"Build  available"});
    EXPECT_EQ(run.Field("lblDVVDate", "text"), "No update required");
    // The dump's progress line is still 0 after that check.
    EXPECT_EQ(run.output.substr(run.output.rfind("progress")), "progress 0\nclipboard \n");

    // No transfer of length 0 fires an event, so the rule is asked directly.
    int position = -1;
    // The first hook runs on the form before the script and the second after it. Here the script
    // is empty, so only the direct calls run.
    RunUpdaterScript("", {[&](TSDIAppForm& form) {
                              form.ProgressBar1->SetPosition(7);
                              form.NetHTTP1.Response.ContentLength = 0;
                              // OnWork reports 500 bytes read against a length of 0. No percentage
                              // can be taken, and the bar keeps the 7 set above.
                              form.NetHTTP1.OnWork(form.NetHTTP1, TWorkMode::wmRead, 500);
                              position = form.ProgressBar1->Position();
                          },
                          nullptr});
    EXPECT_EQ(position, 7) << "a length of 0 leaves the bar alone";
}

// An update button hands its proxy fields to the client, and "Check for Update" goes the same way
// afterwards.
TEST_F(Update, CheckForUpdateGoesThroughTheProxyTheLastUpdateButtonSet) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    // Answers every request with 1.0.0.14. So the PLX check finds no update and the updater's own
    // check finds it up to date.
    ScriptedServer proxy(ScriptedServer::Always(OkResponse("1.0.0.14")));
    const std::string port = std::to_string(proxy.Port());
    // The proxy fields name the scripted server. Button1 hands them to the client, and
    // GetVersionDate1 then uses the same client settings.
    const ScriptRun run = RunUpdaterScript("type Edit2 127.0.0.1\ntype Edit3 " + port +
                                           "\nclick Button1\nclick GetVersionDate1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"This Build: 1.0.0.14", "Server Build: 1.0.0.14", "Version is up to date"}));
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A request sent through a proxy carries the full URL. The nginx address in it is only the
    // named target; the scripted server answers it itself.
    EXPECT_TRUE(requests[0].starts_with("GET " + server_.Url(kFolder + "PLXVersion.txt") + " HTTP/1.1\r\n")) << requests[0];
    EXPECT_TRUE(requests[1].starts_with("GET " + server_.Url(kFolder + "vUpdateVersion.txt") + " HTTP/1.1\r\n"))
        << requests[1];
}

// The signature file comes the way the component came: through the proxy the fields name.
TEST_F(Update, TheSignatureIsFetchedThroughTheSameProxy) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    PublishSigned("plx.exe", DemoFile("1.0.0.15", "plx.exe"));
    // A real proxy forwarding to the nginx server; its log shows which URLs passed through it.
    const TinyproxyPeer proxy;
    const ScriptRun run =
        RunUpdaterScript("type Edit2 127.0.0.1\ntype Edit3 " + std::to_string(proxy.Port()) + "\nclick Button1\ndump\n");
    EXPECT_EQ(run.Log().back(), "Application plx.exe Updated...") << run.output;
    const std::string log = proxy.Log();
    for (const std::string file : {"plx.exe", "plx.exe.sig"})
        EXPECT_NE(log.find("GET " + server_.Url(kFolder + file) + " HTTP/1.1"), std::string::npos) << file << "\n" << log;
}

TEST_F(Update, ThePortFieldIsReadAsAnInteger) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.14");
    struct Case { std::string port; Lines log; };
    // The empty text and a trailing blank fail the parse. A leading blank passes, and so does $
    // hexadecimal: 1F90 is 1×4096 + 15×256 + 9×16 = 8080.
    const Case cases[] = {
        {"", {"'' is not a valid integer value"}},
        {"8080 ", {"'8080 ' is not a valid integer value"}},
        {" 8080", {"Build 1.0.0.14 available"}},
        {"$1F90", {"Build 1.0.0.14 available"}},
    };
    for (const Case& c : cases) {
        // Edit1 is typed first and OpenDownloadFolder1 clicked last. The explore line therefore
        // shows whether the folder was taken even when the port fails.
        const ScriptRun run = RunUpdaterScript("type Edit1 E:\\typed\ntype Edit3 " + c.port +
                                               "\nclick Button1\nclick OpenDownloadFolder1\ndump\n");
        EXPECT_EQ(run.Log(), c.log) << c.port;
        EXPECT_EQ(run.Field("Button1", "enabled"), "1") << c.port;
        EXPECT_NE(ReadWholeFile(prefix_.path() / "shell.log").find("explore\tE:\\\\typed"), std::string::npos)
            << "the folder is taken before the port is read";
        // Removed so that each case's explore line is checked on its own.
        fs::remove(prefix_.path() / "shell.log");
    }
}

TEST_F(Update, CheckForUpdateComparesTheUpdatersOwnBuild) {
    // Named HERON and run WithoutProxy, so the check goes straight to the nginx server.
    const auto heron = NamedWherePossible("HERON");  // the publisher's workstation: no proxy from the start
    Publish("vUpdateVersion.txt", "1.0.0.14\r\n");
    ScriptRun run = RunUpdaterScript("click GetVersionDate1\ndump\n", WithoutProxy());
    EXPECT_EQ(run.Log(), (Lines{"This Build: 1.0.0.14", "Server Build: 1.0.0.14", "Version is up to date"}));
    for (const char* b : {"Button1", "Button2", "Button3", "Button4"}) EXPECT_EQ(run.Field(b, "enabled"), "1") << b;
    // A completed check leaves the bar at 100.
    EXPECT_EQ(run.output.substr(run.output.rfind("progress")), "progress 100\nclipboard \n");

    Publish("vUpdateVersion.txt", "1.0.0.15\r\n");
    run = RunUpdaterScript("click GetVersionDate1\ndump\n", WithoutProxy());
    EXPECT_EQ(run.Log(), (Lines{"This Build: 1.0.0.14", "Server Build: 1.0.0.15",
                                "New Version is available - update before proceeding"}));
    // A newer updater build on the server disables all four update buttons.
    for (const char* b : {"Button1", "Button2", "Button3", "Button4"}) EXPECT_EQ(run.Field(b, "enabled"), "0") << b;

    // Nothing listens on this port, so the updater's own check is refused right after its build
    // line.
    PointAt("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + kFolder);
    run = RunUpdaterScript("click GetVersionDate1\ndump\n", WithoutProxy());
    EXPECT_EQ(run.Log(), (Lines{"This Build: 1.0.0.14", "Socket Error # 10061", "Connection refused."}));
}

// The publisher's workstation, told by its computer name.
TEST_F(Update, TheProxyRuleOfThePublishersWorkstation) {
    if (!ComputerNamed::Possible()) GTEST_SKIP() << "this system cannot rename the workstation while it runs";
    struct Case { const char* computer; const char* server; int port; };
    // HERON gets no proxy at start. The lowercase name is not the publisher's and gets proxy:9090,
    // so the match is case-sensitive.
    for (const Case c : {Case{"HERON", "", 0}, Case{"heron", "proxy", 9090}}) {
        const ComputerNamed name(c.computer);
        UString server;
        int port = -1;
        // The second hook reads the client's proxy settings after the script has run.
        RunUpdaterScript("dump\n", {nullptr, [&](TSDIAppForm& form) {
                                        server = form.NetHTTP1.ProxyParams.ProxyServer;
                                        port = form.NetHTTP1.ProxyParams.ProxyPort;
                                    }});
        EXPECT_EQ(ToUtf8(server), c.server) << c.computer;
        EXPECT_EQ(port, c.port) << c.computer;
        // Save copies the fields into the client, except on the publisher's workstation.
        const ScriptRun run = RunUpdaterScript("type Edit2 cache\ntype Edit3 3128\nclick Button7\ndump\n",
                                               {nullptr, [&](TSDIAppForm& form) {
                                                    server = form.NetHTTP1.ProxyParams.ProxyServer;
                                                    port = form.NetHTTP1.ProxyParams.ProxyPort;
                                                }});
        EXPECT_EQ(run.Field("Edit2", "text"), "cache");
        // c.port is nonzero only off the publisher's workstation, where Save copied cache and 3128
        // into the client. On HERON the client stays empty with port 0.
        EXPECT_EQ(ToUtf8(server), std::string(c.port ? "cache" : "")) << c.computer;
        EXPECT_EQ(port, c.port ? 3128 : 0) << c.computer;
    }
}

// The bar follows transfers that announce their length, and is painted at once each time.
TEST_F(Update, ProgressFollowsTransfersOfKnownLength) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    // A file with no version, announced as such.
    const std::string body(1000, 'x');
    ScriptedServer server([&](ScriptedConnection& connection) {
        // Keeps the connection and answers each request until ReadRequest returns empty.
        for (std::string request; !(request = connection.ReadRequest()).empty();) {
            if (request.find("PLXVersion.txt") != std::string::npos) {
                connection.Send(OkResponse("\r\n"));
                continue;
            }
            if (request.find("plx.exe.sig") != std::string::npos) {
                connection.Send(OkResponse(SignatureFileOf("plx.exe", body)));
                continue;
            }
            // Sends 999 of the 1000 bytes, pauses, then sends the last byte. The bar therefore
            // gets 999 × 100 / 1000 = 99.9, shown as 99, before it reaches 100.
            connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body.substr(0, 999));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            connection.Send(body.substr(999));
        }
    });
    PointAt(ToUtf8(server.Url(kFolder)));
    std::vector<int> positions;
    RunUpdaterScript("click Button1\n", {[&](TSDIAppForm& form) {
                                              form.ProgressBar1->SetPeer(
                                                  std::make_unique<BarRecorder>(*form.ProgressBar1, positions));
                                          },
                                          nullptr});
    // The version file: 100 at once; the reset before the download; 99, 100; the signature file:
    // 100 again, which the bar already shows, painted; the reset after.
    EXPECT_EQ(positions, (std::vector<int>{100, -1, 0, 99, -1, 100, -1, -1, 0}));
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), body);
}

TEST_F(Update, ProgressStaysAtZeroWithoutALength) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    // Every file in one chunk: the version (none), the component (a file with none) and its signature.
    const auto chunked = [](const std::string& body) {
        std::ostringstream size;
        size << std::hex << body.size();
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n" + size.str() + "\r\n" + body + "\r\n0\r\n\r\n";
    };
    ScriptedServer server([&](ScriptedConnection& connection) {
        // The .sig test comes first because a request for plx.exe.sig also contains plx.exe. The
        // version request gets an empty line.
        for (std::string request; !(request = connection.ReadRequest()).empty();)
            connection.Send(chunked(request.find("plx.exe.sig") != std::string::npos ? SignatureFileOf("plx.exe", "MZ")
                                    : request.find("plx.exe") != std::string::npos  ? "MZ"
                                                                                    : "\r\n"));
    });
    PointAt(ToUtf8(server.Url(kFolder)));
    std::vector<int> positions;
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n", {[&](TSDIAppForm& form) {
                                                                         form.ProgressBar1->SetPeer(
                                                                             std::make_unique<BarRecorder>(
                                                                                 *form.ProgressBar1, positions));
                                                                     },
                                                                     nullptr});
    EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update complete");
    // Without a length, no event moved the bar or repainted it.
    EXPECT_TRUE(positions.empty()) << "the bar never moved";
}

// Records the last line the log shows each time it is painted at once.
class LogRecorder : public ui::ControlPeer {
public:
    // Only repaints are recorded: at each immediate paint, the log's last line, or an empty string
    // if the log has no lines.
    LogRecorder(ui::TMemo& log, std::vector<std::string>& painted) : log_(log), painted_(painted) {}
    void Changed(ui::Change) override {}
    void Repaint() override { painted_.push_back(log_.Lines().empty() ? "" : ToUtf8(log_.Lines().back())); }

private:
    ui::TMemo& log_;
    std::vector<std::string>& painted_;
};

// A download keeps the program from painting until it ends: the log is painted as it goes, so
// that "Downloading ..." shows while the file arrives, whether or not the server says how long
// it is.
TEST_F(Update, TheLogShowsTheDownloadWhileItArrives) {
    const std::string published = DemoFile("1.0.0.15", "plx.exe");
    ScriptedServer chunked([&](ScriptedConnection& connection) {
        for (std::string request; !(request = connection.ReadRequest()).empty();) {
            const std::string body = request.find("PLXVersion.txt") != std::string::npos ? "1.0.0.15"
                                     : request.find("plx.exe.sig") != std::string::npos
                                         ? SignatureFileOf("plx.exe", published)
                                         : published;
            std::ostringstream size;
            size << std::hex << body.size();
            connection.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + size.str() + "\r\n" + body +
                            "\r\n0\r\n\r\n");
        }
    });
    struct Case {
        const char* name;
        std::string url;  // empty: nginx, which gives the length
    };
    // The first case keeps the nginx URL set by SetUp. The chunked case points at the scripted
    // server, which then stays for any later case, so the order matters.
    const Case cases[] = {{"a length given", ""}, {"chunked", ToUtf8(chunked.Url(kFolder))}};
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    PublishSigned("plx.exe", published);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
        if (!c.url.empty()) PointAt(c.url);
        std::vector<std::string> painted;
        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n", {[&](TSDIAppForm& form) {
                                                                             form.Memo1->SetPeer(
                                                                                 std::make_unique<LogRecorder>(
                                                                                     *form.Memo1, painted));
                                                                         },
                                                                         nullptr});
        EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update complete");
        // The line must have been painted while the download ran, not only once it ended.
        EXPECT_THAT(painted, ::testing::Contains("Downloading plx.exe")) << "the last lines the log was painted with";
    }
}

// Components larger than the part of a download held in memory: the same command, the same
// lines, and no temporary file left whatever way it ends.
class LargeUpdate : public Update {
protected:
    // 6 MiB, that is 6,291,456 bytes, above the part of a download held in memory.
    static constexpr std::size_t kLarge = 6 * 1024 * 1024;
    std::vector<std::string> TemporaryFiles() { return TemporaryFilesIn(prefix_.path()); }
    std::string LargeBuild() {
        std::string bytes = DemoFile("1.0.0.15", "plx.exe");
        bytes.resize(kLarge, '\x5a');
        return bytes;
    }
};

TEST_F(LargeUpdate, IsInstalledLikeAnyOther) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    PublishSigned("plx.exe", LargeBuild());
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "Saving to file...",
                                "plx.exe saved...", "Creating update command...",
                                "Executing update command...Prompt may need action", "Update command executed...",
                                "Cleaning up...", "Temp Files deleted...", "Application plx.exe Updated..."}));
    EXPECT_TRUE(ReadWholeFile(Downloads() / "plx.exe") == LargeBuild());
    EXPECT_TRUE(ReadWholeFile(Installed("plx/plx.exe")) == LargeBuild());
    // No temporary file is left in the prefix after a large install.
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(LargeUpdate, CutShortIsNeverInstalledAndLeavesNothing) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    ScriptedServer server([](ScriptedConnection& connection) {
        const std::string request = connection.ReadRequest();
        if (request.find("PLXVersion.txt") != std::string::npos) {
            connection.Send(OkResponse("1.0.0.15", "Connection: close\r\n"));
        } else {
            // Announces 8,000,000 bytes, sends 5,000,000, then closes the connection.
            connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 8000000\r\n\r\n" + std::string(5000000, 'x'));
        }
        connection.Close();
    });
    PointAt(ToUtf8(server.Url(kFolder)));
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "Connection Closed Gracefully."}));
    EXPECT_FALSE(fs::exists(Downloads() / "plx.exe"));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
    EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.14", "plx.exe"));
    EXPECT_TRUE(TemporaryFiles().empty());
}

// Nothing the publisher did not sign is kept or run, whatever is wrong with the signature: the
// log names the file and the reason, the download folder gains nothing, nothing is run elevated,
// the installed file stays, and no temporary file is left, for a component held in memory and for
// one kept on disk alike.
TEST_F(LargeUpdate, NothingIsInstalledUnlessThePublisherSignedIt) {
    const std::string small = DemoFile("1.0.0.15", "plx.exe");
    const std::string large = LargeBuild();
    // Flips the lowest bit of the middle byte, for example byte 500 of a 1000-byte file. The size
    // stays the same and only the digest changes.
    const auto changed = [](std::string bytes) {
        bytes[bytes.size() / 2] ^= 1;
        return bytes;
    };
    const std::string goodFile = SignatureFileOf("plx.exe", small);
    // The valid signature file with every line feed turned into CR LF, which the format refuses.
    const std::string crLf = std::regex_replace(goodFile, std::regex("\n"), "\r\n");
    const std::string otherDigest = "its SHA-256 is not the one plx.exe.sig was made for";
    struct Case { std::string what; std::string served; std::optional<std::string> signatureFile; std::string reason; };
    const Case cases[] = {
        {"no signature file", small, std::nullopt, "the update folder holds no plx.exe.sig: HTTP/1.1 404 Not Found"},
        {"lines ended by CR LF", small, crLf, "plx.exe.sig is malformed: its lines end in CR LF, not in a line feed alone"},
        {"a signature file too long", small, goodFile + std::string(3000000, '#'),
         "plx.exe.sig is malformed: it is longer than 1024 bytes"},
        {"tkr.exe's signature file", small, SignatureFileOf("tkr.exe", small), "plx.exe.sig is the signature of tkr.exe"},
        {"a byte changed after signing", changed(small), goodFile, otherDigest},
        {"a large component changed after signing", changed(large), SignatureFileOf("plx.exe", large), otherDigest},
        {"signed with a key the build does not trust", small, SignatureFileOf("plx.exe", small, Signer::Untrusted),
         "the signature does not match"},
        {"a large component signed with that key", large, SignatureFileOf("plx.exe", large, Signer::Untrusted),
         "the signature does not match"},
    };
    // Installed and announced once, since no case installs anything and the old build stays for
    // all of them.
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15\r\n");
    for (const Case& c : cases) {
        // Rewritten in each case; afterwards the folder must hold only this file.
        WriteWholeFile(Downloads() / "notes.txt", "the user's own file");
        Publish("plx.exe", c.served);
        // Without a signature, the file is removed from nginx's root so that its request gets 404.
        if (c.signatureFile) Publish("plx.exe.sig", *c.signatureFile);
        else fs::remove(server_.Root() / kFolder.substr(1) / "plx.exe.sig");

        const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");

        // The refusal follows the download directly; no save or helper line appears in the log.
        EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe",
                                    "plx.exe is not signed by the publisher (" + c.reason + "); nothing was installed."}))
            << c.what;
        EXPECT_EQ(run.Field("lblPLXVDate", "text"), "PLX Update available") << c.what;
        EXPECT_EQ(FilesIn(Downloads()), Lines{"notes.txt"}) << c.what;
        EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log")) << c.what;
        EXPECT_EQ(ReadWholeFile(Installed("plx/plx.exe")), DemoFile("1.0.0.14", "plx.exe")) << c.what;
        EXPECT_EQ(TemporaryFiles(), Lines{}) << c.what;
    }
}

TEST_F(LargeUpdate, AMissingDownloadFolderFailsAtSaving) {
    Install("plx/plx.exe", DemoFile("1.0.0.14", "plx.exe"));
    Publish("PLXVersion.txt", "1.0.0.15");
    PublishSigned("plx.exe", LargeBuild());
    UseDownloadFolder(u"Missing");
    const ScriptRun run = RunUpdaterScript("click Button1\ndump\n");
    EXPECT_EQ(run.Log(), (Lines{"Build 1.0.0.15 available", "Downloading plx.exe", "Saving to file...",
                                "Cannot create file \"" + LoggedOnD(u"Missing\\plx.exe") + "\". " + PathNotFoundText()}));
    EXPECT_FALSE(fs::exists(prefix_.Drive('d') / "Missing"));
    EXPECT_FALSE(fs::exists(prefix_.path() / "shell.log"));
    // Even when saving fails, the large download leaves no temporary file.
    EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
