/*
 * Checks the framework's own rules on the headless backend, with no real window and nobody at the
 * keyboard. The tests cover what escaped exceptions hand to the application's hook, the sample
 * main window's log and focus order, and how controls and forms keep text, limits, shortcuts,
 * sizes and docking. Each test builds its own forms on a fresh application.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "support/mail_sink.h"
#include "support/temp_prefix.h"
#include "ui/application.h"
#include "ui/comctrls.h"
#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/headless/headless_widget_set.h"

using namespace ui;

namespace {

// An application on the headless backend with nobody at the keyboard.
class Framework : public PrefixTest {
protected:
    void SetUp() override { LayOutLoopbackMail(); }

    TApplication app_{std::make_unique<HeadlessWidgetSet>()};
};

TEST_F(Framework, EscapedExceptionsReachTheHookWithTheirMessage) {
    std::vector<UString> seen;
    app_.OnException = [&](const Exception& e) { seen.push_back(e.Message()); };
    // Framework exceptions give their message, a standard exception its what() text, and any other
    // thrown value an empty message; a handler that throws nothing never calls the hook, so four
    // dispatches give three entries.
    Dispatch([] { throw EConvertError(u"'x' is not a valid integer value"); });
    Dispatch([] { throw std::runtime_error("plain"); });
    Dispatch([] { throw 42; });
    Dispatch([] {});
    EXPECT_EQ(seen, (std::vector<UString>{u"'x' is not a valid integer value", u"plain", u""}));
}

TEST_F(Framework, MainWindowLogsEscapedMessagesLineByLine) {
    TSDIAppForm& form = SetUpProgram(app_);
    // The window splits a message at CRLF and LF alike and logs an empty message as a fixed text.
    Dispatch([] { throw Exception(u"first\r\nsecond\nthird"); });
    Dispatch([] { throw Exception(u""); });
    EXPECT_EQ(form.Memo1->Lines(), (std::vector<UString>{u"first", u"second", u"third", u"Unknown error message"}));
}

TEST_F(Framework, MainWindowFocusOrder) {
    TSDIAppForm& form = SetUpProgram(app_);
    std::vector<UString> names;
    for (TWinControl* control : form.TabList()) names.push_back(control->Name());
    EXPECT_EQ(names, (std::vector<UString>{u"Edit1", u"Button7", u"Memo1", u"Button4", u"Button1", u"Button2",
                                           u"Button3", u"Edit2", u"Edit3"}));
    EXPECT_EQ(form.ActiveControl(), form.Edit1);
    // Passing false steps backwards. Traced: Edit1 goes back to Edit3, then forward wraps to
    // Edit1, then on to Button7.
    form.SelectNext(false);
    EXPECT_EQ(form.ActiveControl(), form.Edit3) << "backwards from the first wraps to the last";
    form.SelectNext();
    form.SelectNext();
    EXPECT_EQ(form.ActiveControl(), form.Button7) << "disabled update buttons are passed over";
}

TEST_F(Framework, MemoAppendsLinesAsTheyAreBroken) {
    TForm& form = app_.CreateForm<TForm>(u"Form");
    TMemo& memo = form.Make<TMemo>(&form, u"Memo");
    struct Case { UString text; std::vector<UString> lines; };
    // Lines break at CRLF, a lone LF and a lone CR; a trailing break adds no empty line, yet an
    // empty text is one empty line.
    const Case cases[] = {
        {u"one", {u"one"}},
        {u"", {u""}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\nb\rc", {u"a", u"b", u"c"}},
        {u"a\r\n", {u"a"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
    };
    for (const Case& c : cases) {
        memo.Clear();
        memo.Append(c.text);
        EXPECT_EQ(memo.Lines(), c.lines) << ToUtf8(c.text);
    }
    memo.Clear();
    memo.Append(u"x");
    memo.Append(u"y");
    EXPECT_EQ(memo.Text(), u"x\r\ny");
}

TEST_F(Framework, EditBoxesKeepTheirLimitsAndSecrets) {
    TForm& form = app_.CreateForm<TForm>(u"Form");
    TEdit& edit = form.Make<TEdit>(&form, u"Edit");
    edit.SetMaxLength(4);
    edit.TypeText(u"123456");
    EXPECT_EQ(edit.Text(), u"1234");
    // With a password character set, copy and cut leave both the clipboard and the text as they
    // were.
    edit.PasswordChar = u'*';
    edit.SelectAll();
    app_.Widgets().SetClipboardText(u"before");
    edit.CopyToClipboard();
    edit.CutToClipboard();
    EXPECT_EQ(app_.Widgets().ClipboardText(), u"before") << "a password never reaches the clipboard";
    EXPECT_EQ(edit.Text(), u"1234");
    app_.Widgets().SetClipboardText(u"ab\r\ncd");
    edit.PasswordChar = 0;
    // The outcome shows the two characters from index 1, "23", replaced by "ab", the clipboard's
    // first line.
    edit.SetSelection(1, 2);
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), u"1ab4") << "a single-line box takes the first line";
}

TEST_F(Framework, ShortCutsReadAndWrite) {
    // Each text parses and prints back unchanged, so printing keeps the modifier order shown.
    for (const UString text : {u"Ctrl+O", u"Shift+Ctrl+S", u"Alt+X", u"Shift+Tab", u"Enter", u"Ctrl+Escape"})
        EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
    EXPECT_EQ(TextToShortCut(u"Enter"), TShortCut{KeyEnter});
    EXPECT_EQ(TextToShortCut(u"enter"), TShortCut{}) << "key names are spelled as shown";
    EXPECT_EQ(TextToShortCut(u"ctrl+o"), TShortCut{}) << "modifier names are spelled as shown";
    // Only the key letter ignores case; a trailing plus with no key gives a shortcut that tests
    // false.
    EXPECT_EQ(TextToShortCut(u"Ctrl+o"), TextToShortCut(u"Ctrl+O"));
    EXPECT_FALSE(TextToShortCut(u"Ctrl+"));
    // A doubled ampersand stands for one, while a single one marks the hot key and is dropped.
    EXPECT_EQ(StripHotKey(u"E&xit"), u"Exit");
    EXPECT_EQ(StripHotKey(u"TKR && PLX"), u"TKR & PLX");
}

TEST_F(Framework, LabelsFollowTheirTextAndBarsStayInRange) {
    TForm& form = app_.CreateForm<TForm>(u"Form");
    TLabel& label = form.Make<TLabel>(&form, u"Label");
    label.SetBounds(10, 5, 73, 16);
    // Setting the text resizes the label to fit it and keeps its place: 18 characters at 7 pixels
    // give a width of 126, and the height becomes 13.
    label.SetText(u"No update required");
    EXPECT_EQ(label.BoundsRect(), (TRect{10, 5, 18 * 7, 13}));
    TProgressBar& bar = form.Make<TProgressBar>(&form, u"Bar");
    // The position clamps into 0..100: 250 gives 100 and -3 gives 0.
    bar.SetPosition(250);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

// The user sizes a window only when its border sizes and its constraints leave more than one size.
TEST_F(Framework, FixedSizeWindows) {
    struct Case {
        const char* name;
        TBorderStyle border;
        TSizeConstraints constraints;
        bool fixed;
    };
    const Case cases[] = {
        {"sizeable", TBorderStyle::Sizeable, {}, false},
        {"dialog", TBorderStyle::Dialog, {}, true},
        {"tool window", TBorderStyle::ToolWindow, {}, true},
        {"one size by constraints", TBorderStyle::Sizeable, {300, 200, 300, 200}, true},
        {"one width only", TBorderStyle::Sizeable, {300, 200, 300, 400}, false},
        {"one height only", TBorderStyle::Sizeable, {300, 200, 500, 200}, false},
        {"limits with room", TBorderStyle::Sizeable, {300, 200, 600, 400}, false},
    };
    TForm& form = app_.CreateForm<TForm>(u"Form");
    for (const Case& c : cases) {
        form.BorderStyle = c.border;
        form.Constraints = c.constraints;
        EXPECT_EQ(form.FixedSize(), c.fixed) << c.name;
    }
}

TEST_F(Framework, StatusBarsLieAlongTheBottomWhateverTheirBounds) {
    TForm& form = app_.CreateForm<TForm>(u"Form");
    form.SetClientSize(300, 200);
    TStatusBar& bar = form.Make<TStatusBar>(&form, u"Status");
    // The bar keeps only its height and fills the width at the bottom. With no height it takes 19,
    // so y = 200 - 19 = 181; after SetBounds only the 25 stays, giving 175; at 400 by 100 it sits
    // at 75.
    EXPECT_EQ(bar.DockedBounds(), (TRect{0, 181, 300, 19})) << "without a height, the system's";
    bar.SetBounds(5, 7, 40, 25);
    EXPECT_EQ(bar.DockedBounds(), (TRect{0, 175, 300, 25}));
    form.SetClientSize(400, 100);
    EXPECT_EQ(bar.DockedBounds(), (TRect{0, 75, 400, 25})) << "it follows its window";
}

}  // namespace
