// The about box: made hidden at start-up, its link colours from the browser settings in the
// registry, its build string, the mouse and the clicks, driven as a user would drive it.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "About.h"
#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "base/exception.h"
#include "support/environment.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
#include "ui/headless/headless_widget_set.h"
#include "ui/headless/script_driver.h"
#include "ui/message_box.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// The registry key that holds the browser's link colours; it is written only when a test gives
// values for it.
const std::string kSettingsKey = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Settings]\r\n";

class AboutBoxTest : public PrefixTest {
protected:
    const std::optional<ComputerNamed> name_ = NamedWherePossible("WORKSTATION7");

    // The registry with the browser settings given as value lines of their key.
    void BrowserSettings(const std::string& values) {
        // Every registry file also sets the SMTP host, so only the browser key changes from case
        // to case.
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n\r\n" +
                                   (values.empty() ? "" : kSettingsKey + values));
    }
    // Every line of the output that begins with the prefix, without it.
    static Lines Printed(const ScriptRun& run, const std::string& prefix) {
        Lines found;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        return found;
    }
    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }
};

TEST_F(AboutBoxTest, MadeHiddenAfterTheMainWindowAndShownByAbout) {
    BrowserSettings("");
    // The headless widget set builds the whole program with no window and no script.
    ui::TApplication application(std::make_unique<ui::HeadlessWidgetSet>());
    TSDIAppForm& main = SetUpProgram(application);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_EQ(application.MainForm(), &main);
    // The last component made is the about box, which shows that it comes after the main form.
    EXPECT_EQ(application.Components().back().get(), AboutBox) << "made after the main window";
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(AboutBox->Text(), u"About vorl Updater");
    EXPECT_EQ(AboutBox->ClientWidth(), 352);
    EXPECT_EQ(AboutBox->ClientHeight(), 379);
    EXPECT_EQ(AboutBox->BorderStyle, ui::TBorderStyle::ToolWindow);
    EXPECT_EQ(AboutBox->Position, ui::TPosition::ScreenCenter);
    EXPECT_EQ(AboutBox->Font().Height, 11);
    EXPECT_EQ(AboutBox->InternetLinkLabel->Font().Height, 11) << "the controls take the box's font";
    EXPECT_TRUE(AboutBox->InternetLinkLabel->Font().Underline);
    EXPECT_EQ(AboutBox->MainPanel->Color, ui::clWhite);
    EXPECT_EQ(AboutBox->MainPanel->BevelInner, ui::TBevelCut::bvRaised);
    EXPECT_EQ(AboutBox->MainPanel->BevelOuter, ui::TBevelCut::bvLowered);
    EXPECT_TRUE(AboutBox->OKButton->Default);
    // The OK button belongs to the form itself, not to MainPanel.
    EXPECT_EQ(AboutBox->OKButton->Parent(), AboutBox) << "the OK button lies outside the panel";
    for (ui::TImage* logo : {AboutBox->Image4, AboutBox->Image5, AboutBox->Image6}) EXPECT_TRUE(logo->ShowHint());
    EXPECT_EQ(AboutBox->Image5->Hint(), u"click for IBObjects Website");
    EXPECT_TRUE(AboutBox->Image3->Transparent && AboutBox->Image7->Transparent && AboutBox->Image8->Transparent);
    EXPECT_FALSE(AboutBox->Image1->Transparent);
}

// The design as the script driver shows it: places, bold fonts, colours and the build string.
TEST_F(AboutBoxTest, TheBoxAsItOpens) {
    BrowserSettings("");
    // Clicking HelpAboutItem opens the box modally, and dump prints the modal, modal-button,
    // control, color and cursor lines read below.
    const ScriptRun run = RunUpdaterScript("click HelpAboutItem\ndump\n");
    EXPECT_EQ(Printed(run, "modal "), Lines{"About vorl Updater"});
    EXPECT_EQ(Printed(run, "modal-button "), Lines{"OK"});
    const Lines controls = Printed(run, "control ");
    // Matches the name followed by a space, so a search for Version does not find VersionNumber.
    const auto line = [&](const std::string& name) {
        for (const std::string& c : controls)
            if (c.rfind(name + " ", 0) == 0) return c;
        return "<no " + name + ">";
    };
    EXPECT_EQ(line("MainPanel"), "MainPanel visible=1 enabled=1 bold=0 bounds=7,8,337,330 text=");
    EXPECT_EQ(line("OKButton"), "OKButton visible=1 enabled=1 bold=0 bounds=135,347,75,25 text=OK");
    EXPECT_EQ(line("Image4"), "Image4 visible=1 enabled=1 bold=0 bounds=12,212,312,59 text=");
    EXPECT_EQ(line("Image6"), "Image6 visible=1 enabled=1 bold=0 bounds=204,277,120,40 text=");
    // Only the first 48 characters are compared: the bold flag, and a left edge that begins with
    // 10.
    EXPECT_EQ(line("StaticText2").substr(0, 48), "StaticText2 visible=1 enabled=1 bold=1 bounds=10");
    EXPECT_NE(line("Version").find("bounds=105,32,"), std::string::npos);
    EXPECT_NE(line("Version").find("text=Version XE5"), std::string::npos);
    EXPECT_NE(line("VersionNumber").find("bounds=167,32,"), std::string::npos);
    EXPECT_NE(line("VersionNumber").find("text=1.0.0.14"), std::string::npos) << "the program's own build";
    EXPECT_NE(line("CopyRightLabel").find("bold=1 bounds=12,86,"), std::string::npos);
    EXPECT_NE(line("InternetLinkLabel").find("bounds=149,102,"), std::string::npos);
    // Colours print as decimal TColor values packed blue, green, red: 16711935 is 0xFF00FF and 0
    // is black.
    EXPECT_EQ(Printed(run, "color "), (Lines{"CopyRightLabel 0", "InternetLinkLabel 16711935"}));
    EXPECT_EQ(Printed(run, "cursor "), Lines{"crDefault"});
}

// The link's colour under the mouse, then after a click, with what the registry holds.
TEST_F(AboutBoxTest, LinkColoursFollowTheBrowserSettings) {
    struct Case { std::string values; std::string hover; std::string visited; };
    const Case cases[] = {
        {"", "8388736", "16711680"},  // purple under the mouse, blue after a click
        {"\"Anchor Color\"=\"0,0,255\"\r\n", "16711680", "16711680"},
        {"\"Anchor Color\"=\"0, 0, 255\"\r\n", "16711680", "16711680"},
        {"\"Anchor Color\"=\"255, 128, 0\"\r\n", "33023", "16711680"},
        {"\"Anchor Color\"=\"256, 0, 0\"\r\n", "0", "16711680"},
        {"\"Anchor Color Visited\"=\"$10,0x20, 48\"\r\n\"Anchor Color\"=\"-1,0,0\"\r\n", "255", "3153936"},
        {"\"Anchor Color\"=hex(2):31,00,2c,00,32,00,2c,00,33,00,00,00\r\n", "197121", "16711680"},
    };
    for (const Case& c : cases) {
        BrowserSettings(c.values);
        // Hover over the link, move over two other labels, click the link, then hover again and
        // leave; each step is followed by a dump.
        const ScriptRun run = RunUpdaterScript(
            "click HelpAboutItem\nmouse InternetLinkLabel\ndump\nmouse StaticText1\ndump\nmouse CopyRightLabel\ndump\n"
            "click InternetLinkLabel\ndump\nmouse InternetLinkLabel\nmouse\ndump\n");
        EXPECT_EQ(Printed(run, "color InternetLinkLabel "), (Lines{c.hover, c.hover, "16711935", c.visited, c.visited}))
            << c.values;
        // No readable setting writes anything to the log.
        EXPECT_TRUE(run.Log().empty()) << c.values;
    }
}

// A failure abandons the rest of the box's creation and reaches the log; the box still opens,
// with the colours it had not read at 0 and the build string it had not read at "3.0.0".
TEST_F(AboutBoxTest, ASettingThatCannotBeReadStopsTheCreation) {
    struct Case { std::string values; std::string logged; std::string hover; std::string visited; };
    const Case cases[] = {
        {"\"Anchor Color\"=\"0 ,0,0\"\r\n", "'0 ' is not a valid integer value", "0", "16711680"},
        {"\"Anchor Color\"=\"0,0\"\r\n", "'' is not a valid integer value", "0", "16711680"},
        {"\"Anchor Color\"=\"\"\r\n", "'' is not a valid integer value", "0", "16711680"},
        {"\"Anchor Color\"=dword:00000001\r\n", "Invalid data type for 'Anchor Color'", "0", "16711680"},
        {"\"Anchor Color Visited\"=\"blue,0,0\"\r\n", "'blue' is not a valid integer value", "0", "0"},
        {"\"Anchor Color Visited\"=\"0,0 ,0\"\r\n", "'0 ' is not a valid integer value", "0", "0"},
    };
    for (const Case& c : cases) {
        BrowserSettings(c.values);
        const ScriptRun run = RunUpdaterScript(
            "click HelpAboutItem\nmouse InternetLinkLabel\ndump\nclick Image4\ndump\nclick OKButton\ndump\n");
        EXPECT_EQ(Printed(run, "color InternetLinkLabel "), (Lines{c.hover, c.visited})) << c.values;
        // The build string keeps its fallback 3.0.0 because creation stopped before reading it.
        EXPECT_NE(run.output.find("text=3.0.0\n"), std::string::npos) << c.values;
        // Each case logs exactly one line, the message of the failure.
        EXPECT_EQ(run.Log(), Lines{c.logged}) << c.values;
    }
}

TEST_F(AboutBoxTest, ClicksOpenTheirAddressesAndTurnTheLinkVisited) {
    struct Case { std::string control; std::string address; };
    const Case cases[] = {
        {"InternetLinkLabel",
         "http://www.vorl.example/index.php?option=com_docman&Itemid=39&task=view_category&catid=15"
         "&order=dmdate_published&ascdesc=DESC"},
        {"Image4", "http://www.vorl.example"},
        {"Image5", "http://www.ibobjects.example"},
        {"Image6", "http://www.firebird.example"},
    };
    for (const Case& c : cases) {
        BrowserSettings("\"Anchor Color Visited\"=\"0,128,0\"\r\n");
        const ScriptRun run = RunUpdaterScript("click HelpAboutItem\nclick " + c.control + "\ndump\n");
        // Each click logs exactly one open of its own address, tab-separated, with two empty
        // fields and 1.
        EXPECT_EQ(ShellLog(), "open\t" + c.address + "\t\t\t1\n") << c.control;
        // The visited colour 0,128,0 packs as 32768, and any of the four clicks, logos included,
        // turns the link visited.
        EXPECT_EQ(Printed(run, "color InternetLinkLabel "), Lines{"32768"}) << c.control;
        // The log is removed so the next case sees only its own open.
        fs::remove(prefix_.path() / "shell.log");
    }
}

// Once the mouse has been over a logo, the pointer is the hand over every window for good; the
// box keeps its state between showings.
TEST_F(AboutBoxTest, TheHandCursorStaysAfterALogoWasHovered) {
    BrowserSettings("");
    const ScriptRun run = RunUpdaterScript(
        "click HelpAboutItem\nmouse Image1\nmouse CopyRightLabel\ndump\nmouse Image5\nclick OKButton\nmouse Edit1\ndump\n"
        "click HelpAboutItem\nclick InternetLinkLabel\nclick OKButton\nclick HelpAboutItem\nmouse\ndump\n");
    // Hovering Image1 leaves the default pointer, since it is not a logo. After Image5 the hand
    // stays, over Edit1 on the main window too, and through a later reopening of the box.
    EXPECT_EQ(Printed(run, "cursor "), (Lines{"crDefault", "crHandPoint", "crHandPoint"}));
    // Colour lines appear only in dumps taken while the box is open, so the dump after OK adds
    // none.
    EXPECT_EQ(Printed(run, "color InternetLinkLabel "), (Lines{"16711935", "16711680"}))
        << "the visited colour stays when the box is shown again";
}

// What the box shows at start-up for a program without version data: the plain message box.
TEST(PlainMessageBox, TitleTextAndOneOKButton) {
    // The dump shows the box, then Enter closes it through its default button.
    std::istringstream script("dump\nkey Enter\n");
    std::ostringstream out;
    ui::ScriptDriver driver(script, out);
    auto widgets = std::make_unique<ui::HeadlessWidgetSet>();
    widgets->SetUser(&driver);
    ui::TApplication application(std::move(widgets));
    // Only the application is initialised; the program's forms are not made.
    InitializeApplication(application);
    ui::ShowMessage(u"No version data saved in exe file.");
    EXPECT_EQ(out.str(),
              "modal vorl Updater\n"
              "modal-text No version data saved in exe file.\n"
              "modal-button OK\n"
              "control Message visible=1 enabled=1 bold=0 bounds=12,12,238,13 text=No version data saved in exe file.\n"
              "control OK visible=1 enabled=1 bold=0 bounds=93,37,75,25 text=OK\n"
              "cursor crDefault\n");
    EXPECT_EQ(driver.ExitCode(), 0);
    // The message box is no longer among the components once it has been closed.
    EXPECT_EQ(application.Components().size(), 0u) << "the box goes once closed";
}

TEST(RGBTextToColor, ComponentsAndFailures) {
    struct Case { UString text; ui::TColor color; UString error; };
    const Case cases[] = {
        {u"0,0,255", 0xFF0000, {}},
        {u"0, 0, 255", 0xFF0000, {}},
        {u"255, 128, 0", 33023, {}},
        {u"256, 0, 0", 0, {}},
        {u" 1,\t2,  3 ", 0x030201, {}},  // leading blanks of red are the integer rule's
        {u"1,2 ,3", 0, u"'2 ' is not a valid integer value"},
        {u"0 ,0,0", 0, u"'0 ' is not a valid integer value"},
        {u"0,0", 0, u"'' is not a valid integer value"},
        {u"", 0, u"'' is not a valid integer value"},
        {u"1,2,3,4", 0, u"'3,4' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        try {
            // A case that expects an error must throw before the next check, and a case with no
            // error that throws fails in the catch against its empty expected message.
            EXPECT_EQ(RGBTextToColor(c.text), c.color) << ToUtf8(c.text);
            EXPECT_TRUE(c.error.empty()) << ToUtf8(c.text);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error) << ToUtf8(c.text);
        }
    }
}

}  // namespace
