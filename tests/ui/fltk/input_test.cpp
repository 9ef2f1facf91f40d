// What a person does at the window reaches the controls through the calls a program makes.

#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Editor.H>

using namespace ui;

namespace vorl_test {
namespace {

// Seven characters are typed, so the caret follows the last one: SelStart is 7 and no text is
// selected.
TEST_F(RealWindowTest, TypedTextGoesIntoTheControlAndTheCaretStaysWhereTheUserLeftIt) {
    Show();
    Type("abc def");
    EXPECT_EQ(form_.edit->Text(), u"abc def");
    EXPECT_EQ(form_.edit->SelStart(), 7);
    // The control's own reaction to new text (caret to the start) must not come back.
    const auto* input = static_cast<Fl_Input*>(WidgetOf(*form_.edit));
    // Position and mark are both 7, so the widget holds an empty selection at the end, the same as
    // the model.
    EXPECT_EQ(input->position(), 7);
    EXPECT_EQ(input->mark(), 7);
}

TEST_F(RealWindowTest, TypingIntoTheMemoGivesItsLines) {
    Show();
    // Show leaves the edit box active, because SampleForm's last step makes it so. The click moves
    // the keys to the memo.
    Click(*form_.memo);
    Type("one");
    Keys({"Return"});
    Type("two");
    EXPECT_EQ(form_.memo->Lines(), (std::vector<UString>{u"one", u"two"}));
    // The OK button is the Default button, yet the Return went into the memo.
    EXPECT_EQ(form_.okPressed, 0);  // Enter in a memo starts a line
}

TEST_F(RealWindowTest, AClickPressesAnEnabledButtonOnly) {
    Show();
    Click(*form_.ok);
    form_.cancel->SetEnabled(false);
    // The second click reaches a disabled widget, so only OK's count moves.
    Click(*form_.cancel);
    EXPECT_EQ(form_.okPressed, 1);
    EXPECT_EQ(form_.cancelPressed, 0);
}

TEST_F(RealWindowTest, AClickIntoAnEditBoxMakesItTheActiveControl) {
    Show();
    Click(*form_.password);
    EXPECT_EQ(form_.ActiveControl(), form_.password);
}

// The tab orders are memo 0, edit 1, password 2, combo 3, ok 4, cancel 5. The memo was made third
// but comes first.
TEST_F(RealWindowTest, TabFollowsTheTabOrderNotTheOrderOfMaking) {
    Show();
    ASSERT_EQ(form_.ActiveControl(), form_.edit);
    Keys({"Tab"});
    EXPECT_EQ(form_.ActiveControl(), form_.password);
    // The FLTK focus must follow the model's active control, not only the model itself.
    EXPECT_EQ(Fl::focus(), WidgetOf(*form_.password));
    Keys({"Tab"});
    EXPECT_EQ(form_.ActiveControl(), form_.combo);
    Keys({"shift+Tab", "shift+Tab"});
    EXPECT_EQ(form_.ActiveControl(), form_.edit);
}

TEST_F(RealWindowTest, AShortcutRunsItsAction) {
    Show();
    // This is the shortcut of openAction, which is registered as O with the flag set.
    Keys({"ctrl+o"});
    EXPECT_EQ(form_.opened, 1);
}

TEST_F(RealWindowTest, CopyAndPasteGoThroughTheEditActions) {
    form_.edit->SetText(u"C:\\Downloads");
    Show();  // entering the edit box selects its text
    // CopyAction runs CopyToClipboard on the active control when that control is a TEdit.
    Keys({"ctrl+c"});
    EXPECT_EQ(Application().Widgets().ClipboardText(), u"C:\\Downloads");
    // The paste action looks up the active control when the key arrives, so setting it in code is
    // enough here.
    form_.SetActiveControl(form_.memo);
    Keys({"ctrl+v"});
    EXPECT_EQ(form_.memo->Text(), u"C:\\Downloads");
}

TEST_F(RealWindowTest, CutTakesTheSelectionAway) {
    form_.edit->SetText(u"gone");
    Show();
    // Show selected all of "gone", so cutting leaves the box empty.
    Keys({"ctrl+x"});
    EXPECT_EQ(form_.edit->Text(), u"");
    EXPECT_EQ(Application().Widgets().ClipboardText(), u"gone");
}

TEST_F(RealWindowTest, APasswordBoxGivesNothingToTheClipboard) {
    // The clipboard is seeded, so an unchanged "before" proves that neither the copy nor the cut
    // wrote to it.
    Application().Widgets().SetClipboardText(u"before");
    form_.password->SetText(u"secret");
    form_.SetActiveControl(form_.password);
    Show();
    Keys({"ctrl+c", "ctrl+x"});
    EXPECT_EQ(Application().Widgets().ClipboardText(), u"before");
    EXPECT_EQ(form_.password->Text(), u"secret");
}

TEST_F(RealWindowTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    Show();
    Keys({"Return"});
    EXPECT_EQ(form_.okPressed, 1);
    // Once a button has the focus, Return presses that button instead of the Default one.
    form_.SetActiveControl(form_.cancel);
    Keys({"Return"});
    EXPECT_EQ(form_.cancelPressed, 1);
    EXPECT_EQ(form_.okPressed, 1);
}

TEST_F(RealWindowTest, EscapePressesTheCancelButtonAndNeverClosesTheWindow) {
    Show();
    Keys({"Escape"});
    EXPECT_EQ(form_.cancelPressed, 1);
    // With Cancel cleared no button answers Escape, and the window stays open.
    form_.cancel->Cancel = false;
    Keys({"Escape"});
    EXPECT_EQ(form_.cancelPressed, 1);
    EXPECT_FALSE(application_.Terminated());
}

TEST_F(RealWindowTest, TheMouseOverAControlShowsItsHintOverTheBackgroundNone) {
    Show();
    MoveTo(*form_.edit);
    // Hint() keeps the whole hint, while the status bar shows only the part after the '|'.
    EXPECT_EQ(Application().Hint(), u"Folder|The folder to use");
    EXPECT_EQ(form_.status->Text(), u"The folder to use");
    MoveTo(*form_.ok);
    EXPECT_EQ(Application().Hint(), u"Accept");
    // These are window coordinates below the buttons, where the test expects no control.
    RunXdotool({"mousemove", "--window", WindowId(Window()), "250", "240"});
    EXPECT_EQ(Application().Hint(), u"");
}

// Over the window's background the window itself hears of the move, as a control does over it.
TEST_F(RealWindowTest, TheMouseOverTheBackgroundTellsTheWindow) {
    int windowMoves = 0;
    form_.OnMouseMove = [&] { ++windowMoves; };
    Show();
    MoveTo(*form_.edit);
    // The count is taken after the move over the edit box, so only moves over the background can
    // raise it.
    const int overTheEdit = windowMoves;
    RunXdotool({"mousemove", "--window", WindowId(Window()), "250", "240"});
    EXPECT_GT(windowMoves, overTheEdit);
}

}  // namespace
}  // namespace vorl_test
