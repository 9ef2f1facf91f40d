// Showing a configurable dialog: how it closes, what the validation event may veto, and what the
// fields hold afterwards.
#include <gtest/gtest.h>

#include "FTSDialogs.h"
#include "support/dialog_fixture.h"
#include "ui/buttons.h"

using ui::TForm;

namespace {

// A window's controls of one class, in creation order.
template <class T>
std::vector<T*> ControlsOf(const TForm& form) {
    // Keeps each component that is a T or derives from it, in the order Components() lists them;
    // the pointers stay usable only while the form still holds its components, so the tests call
    // this inside OnModal.
    std::vector<T*> found;
    for (const auto& component : form.Components())
        if (auto* control = dynamic_cast<T*>(component.get())) found.push_back(control);
    return found;
}

// Compares the whole text, "&" included, so standard kinds must be looked up as "&Help" or
// "&Close"; the first match wins, and a missing caption throws, which fails the test.
ui::TBitBtn& ButtonCaptioned(const TForm& form, UStringView caption) {
    for (ui::TBitBtn* button : ControlsOf<ui::TBitBtn>(form))
        if (button->Text() == caption) return *button;
    throw std::runtime_error("no such button");
}

// Three fields and OK / Cancel; the handler records each call.
class DialogExecuteTest : public DialogFixture {
protected:
    // Every field is seeded "old", so the tests can tell seeded text from typed text.
    DialogExecuteTest() {
        dialog_.SetMessage(u"Connection");
        for (const UStringView caption : {u"Host", u"Port", u"User"})
            dialog_.Edits().Add().WithCaption(caption).WithValue(u"old");
        // OK is created first, so it is the first button and gets the focus when no field is
        // focused.
        dialog_.CreateButtons({bkOK, bkCancel});
    }
    // One validation call as the handler saw it; the defaulted == lets a test compare whole
    // vectors of calls.
    struct Call {
        TModalResult result;
        UString field, value;
        bool operator==(const Call&) const = default;
    };
    // Vetoes only the field whose caption is vetoField, and only when the closing result is
    // vetoOn; with the defaults no field is vetoed, since all three fields have captions.
    void RecordCalls(const UString& vetoField = {}, TModalResult vetoOn = ui::mrOk) {
        dialog_.SetOnValidateEdit([this, vetoField, vetoOn](TConfigurableDialog& sender, TModalResult result,
                                                            const TConfigurableDialogEdit& edit, const UString& value,
                                                            bool& valid) {
            // The handler receives the dialog itself, not the window it shows.
            EXPECT_EQ(&sender, &dialog_);
            EXPECT_TRUE(valid) << "every field starts valid";
            calls_.push_back({result, edit.Caption(), value});
            if (edit.Caption() == vetoField && result == vetoOn) valid = false;
        });
    }
    // Reads the descriptions rather than the controls, so after Execute it shows what was copied
    // back from the window.
    std::vector<UString> Values() const {
        std::vector<UString> values;
        for (const TConfigurableDialogEdit& edit : dialog_.Edits()) values.push_back(edit.Value());
        return values;
    }

    TConfigurableDialog dialog_{nullptr};
    std::vector<Call> calls_;
};

TEST_F(DialogExecuteTest, WindowSettingsAndFocus) {
    // Marks Port, index 1, as the field that takes the focus when the window opens.
    dialog_.Edits().Items(1).SetFocused(true);
    user_.OnModal = [this](TForm& form) {
        EXPECT_EQ(form.BorderStyle, ui::TBorderStyle::ToolWindow);
        EXPECT_TRUE(form.StayOnTop);
        EXPECT_EQ(form.Position, ui::TPosition::ScreenCenter);
        EXPECT_TRUE(form.Font().Bold);
        for (const auto& component : form.Components())
            EXPECT_TRUE(static_cast<ui::TControl&>(*component).Font().Bold) << "controls show the window's bold font";
        const auto edits = ControlsOf<ui::TEdit>(form);
        EXPECT_EQ(form.ActiveControl(), edits[1]);
        // 3 is the length of the seeded "old", so the whole text is selected.
        EXPECT_EQ(edits[1]->SelLength(), 3) << "a focused edit box shows its text selected";
        form.SelectNext();
        EXPECT_EQ(form.ActiveControl(), edits[2]) << "the fields follow the buttons in keyboard order";
        // After the last field the focus reaches OK, so buttons come after all fields in keyboard
        // order.
        form.SelectNext();
        EXPECT_EQ(form.ActiveControl(), &ButtonCaptioned(form, u"OK"));
        // Closing without a button gives mrCancel, which Execute returns.
        form.Close();
    };
    EXPECT_EQ(dialog_.Execute(), ui::mrCancel);
}

TEST_F(DialogExecuteTest, WithoutAFocusedFieldTheFirstButtonHasTheFocus) {
    user_.OnModal = [](TForm& form) {
        EXPECT_EQ(form.ActiveControl(), &ButtonCaptioned(form, u"OK"));
        form.Close();
    };
    dialog_.Execute();
}

// Cancel and the close box end the window like OK does: the typed texts reach the fields.
TEST_F(DialogExecuteTest, EveryWayOutCopiesTheTypedTexts) {
    struct Case {
        const char* how;
        TModalResult result;
    };
    // One dialog runs all three cases; the expected values only hold because TypeText replaces a
    // box's text, and field 1 is never typed into, so it stays "old".
    for (const Case c : {Case{"OK", ui::mrOk}, Case{"Cancel", ui::mrCancel}, Case{"close", ui::mrCancel}}) {
        user_.OnModal = [c](TForm& form) {
            const auto edits = ControlsOf<ui::TEdit>(form);
            edits[0]->TypeText(u"example.org");
            // The OK case types different text into the third field, so a value left over from one
            // pass would show in the next.
            edits[2]->TypeText(std::string(c.how) == "OK" ? u"ok" : u"typed");
            if (std::string(c.how) == "close")
                form.Close();
            else
                ButtonCaptioned(form, FromUtf8(c.how)).Click();
        };
        // The close box returns mrCancel, just like the Cancel button.
        EXPECT_EQ(dialog_.Execute(), c.result) << c.how;
        EXPECT_EQ(Values(),
                  (std::vector<UString>{u"example.org", u"old", std::string(c.how) == "OK" ? u"ok" : u"typed"}))
            << c.how;
    }
}

TEST_F(DialogExecuteTest, VetoKeepsTheWindowOpenOnThatField) {
    // Only OK on Port is vetoed; the later close with mrCancel passes every field.
    RecordCalls(u"Port");
    user_.OnModal = [this](TForm& form) {
        // Validation asks the fields in order and stops at the first veto, so Host and then Port
        // are asked.
        ButtonCaptioned(form, u"OK").Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "the window stays open";
        // The focus moves to the vetoed field.
        EXPECT_EQ(form.ActiveControl(), ControlsOf<ui::TEdit>(form)[1]);
        EXPECT_EQ(calls_, (std::vector<Call>{{ui::mrOk, u"Host", u"old"}, {ui::mrOk, u"Port", u"old"}}))
            << "the third field is not asked";
        // Cleared so that the count after Execute covers only the close box's calls.
        calls_.clear();
        form.Close();
    };
    EXPECT_EQ(dialog_.Execute(), ui::mrCancel);
    EXPECT_EQ(calls_.size(), 3u) << "the close box asks every field, with result 2";
    EXPECT_EQ(calls_.front().result, ui::mrCancel);
}

TEST_F(DialogExecuteTest, HandlerExceptionKeepsTheWindowOpenAndReachesTheHook) {
    bool fail = true;
    // Throws until fail is switched off, so both the OK click and the close box fail to validate.
    dialog_.SetOnValidateEdit(
        [&fail](TConfigurableDialog&, TModalResult, const TConfigurableDialogEdit&, const UString&, bool&) {
            if (fail) throw EConvertError(u"'x' is not a valid integer value");
        });
    user_.OnModal = [&fail, this](TForm& form) {
        ButtonCaptioned(form, u"OK").Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        EXPECT_EQ(exceptions_, (std::vector<UString>{u"'x' is not a valid integer value"}));
        // The close box validates too, throws again, and adds the second message counted at the
        // end.
        form.Close();
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "the close box fails the same way";
        // With the handler quiet the next OK click validates and closes the window with mrOk.
        fail = false;
        ButtonCaptioned(form, u"OK").Click();
    };
    EXPECT_EQ(dialog_.Execute(), ui::mrOk);
    EXPECT_EQ(exceptions_.size(), 2u);
}

TEST_F(DialogExecuteTest, DismissClosesThroughTheCloseQuery) {
    // Vetoes Host only on mrNo, so Dismiss(mrNo) fails and Dismiss(mrYes) closes.
    RecordCalls(u"Host", ui::mrNo);
    user_.OnModal = [this](TForm& form) {
        // Dismiss asks for the window to close with the given result, and the handler is asked
        // exactly as it would be for a button.
        dialog_.Dismiss(ui::mrNo);
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "vetoed like a button";
        dialog_.Dismiss(ui::mrYes);
    };
    EXPECT_EQ(dialog_.Execute(), ui::mrYes);
    EXPECT_EQ(calls_.front().result, ui::mrNo);
    EXPECT_EQ(calls_.back().result, ui::mrYes);
    dialog_.Dismiss(ui::mrOk);  // no window: nothing happens
}

// The window and its controls are gone after Execute: validating then must not reach them.
TEST_F(DialogExecuteTest, NoControlsAreReachableAfterExecute) {
    RecordCalls();
    user_.OnModal = [](TForm& form) { form.Close(); };
    dialog_.Execute();
    // Drops the calls the close box made.
    calls_.clear();
    // With no window, ValidateEdits calls no handler and reports success.
    EXPECT_TRUE(dialog_.ValidateEdits(ui::mrOk));
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(app_->Components().empty()) << "the window is destroyed";
}

TEST_F(DialogExecuteTest, StandardCloseAndHelpButtons) {
    // Drops the fixture's OK and Cancel, so Help and Close are the only buttons.
    dialog_.BtnReset();
    dialog_.CreateButtons({bkHelp, bkClose});
    user_.OnModal = [](TForm& form) {
        ButtonCaptioned(form, u"&Help").Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "there is no help to show";
        // The Close kind carries no modal result of its own (see StandardKinds), yet Execute
        // reports mrCancel.
        ButtonCaptioned(form, u"&Close").Click();
    };
    EXPECT_EQ(dialog_.Execute(), ui::mrCancel);
}

TEST_F(DialogExecuteTest, SeedingIsOptional) {
    // The boxes open empty and the descriptions' "old" values are not shown.
    dialog_.SetSeedValuesOnExecute(false);
    user_.OnModal = [](TForm& form) {
        for (const ui::TEdit* edit : ControlsOf<ui::TEdit>(form)) EXPECT_EQ(edit->Text(), u"");
        form.Close();
    };
    dialog_.Execute();
    EXPECT_EQ(Values(), (std::vector<UString>{u"", u"", u""})) << "the empty boxes are copied back";
}

TEST_F(DialogExecuteTest, PasswordAndLengthLimit) {
    // Only field 0 becomes a password field with a limit of four characters.
    dialog_.Edits().Items(0).AsPassword().WithMaxLength(4);
    user_.OnModal = [](TForm& form) {
        ui::TEdit& edit = *ControlsOf<ui::TEdit>(form)[0];
        EXPECT_EQ(edit.PasswordChar, u'\u25CF');
        EXPECT_EQ(edit.Text(), u"old") << "the limit applies to typing, not to the seeded text";
        // Typing stops at the limit of four, so "secret" becomes "secr", which is copied back.
        edit.TypeText(u"secret");
        EXPECT_EQ(ControlsOf<ui::TEdit>(form)[1]->PasswordChar, 0);
        form.Close();
    };
    dialog_.Execute();
    EXPECT_EQ(Values()[0], u"secr");
}

TEST_F(DialogExecuteTest, DropDownLists) {
    struct Case {
        std::vector<UString> choices;
        bool mustBeInList;
        UString seed, shown;
        bool selectOnly;
    };
    const Case cases[] = {
        {{u"http", u"ftp"}, true, u"ftp", u"ftp", true},
        {{u"http", u"ftp"}, true, u"gopher", u"", true},  // a select-only list shows no other text
        {{u"http", u"ftp"}, false, u"gopher", u"gopher", false},
        {{}, true, u"plain", u"plain", false},  // no choices: an edit box
    };
    // Each case builds its own dialog, so no field from an earlier case is left over.
    for (const Case& c : cases) {
        TConfigurableDialog dialog(nullptr);
        TConfigurableDialogEdit& field = dialog.Edits().Add().WithValue(c.seed);
        // Any choice turns the field into a combo box; with none it stays an edit box.
        for (const UString& choice : c.choices) field.ValueList().Add(choice);
        field.SetValueMustBeInList(c.mustBeInList);
        // c is captured by reference; the lambda only runs inside this iteration's Execute, while
        // c still exists.
        user_.OnModal = [&c](TForm& form) {
            const auto lists = ControlsOf<ui::TComboBox>(form);
            if (c.choices.empty()) {
                EXPECT_TRUE(lists.empty());
                return form.Close();
            }
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(lists[0]->Items(), c.choices);
            EXPECT_EQ(lists[0]->DropDownList, c.selectOnly);
            EXPECT_EQ(lists[0]->Text(), c.shown);
            form.Close();
        };
        dialog.Execute();
        // A seed that is not among the choices of a select-only list comes back empty.
        EXPECT_EQ(field.Value(), c.shown) << ToUtf8(c.seed);
    }
}

// A backend that fails while the window is being built.
class FailingMeasure : public ui::HeadlessWidgetSet {
public:
    ui::TSize WrappedTextExtent(const ui::TFont& font, UStringView text, int maxWidth) override {
        // A message starting with "boom" makes the wrapped-text measurement throw while the window
        // is being built, before it is shown.
        if (text.starts_with(u"boom")) throw Exception(u"measuring failed");
        return HeadlessWidgetSet::WrappedTextExtent(font, text, maxWidth);
    }
};

class DialogBuildFailureTest : public DialogFixture {
protected:
    DialogBuildFailureTest() : DialogFixture(std::make_unique<FailingMeasure>()) {}
};

TEST_F(DialogBuildFailureTest, ErrorWhileBuildingLeavesNothingBehind) {
    TConfigurableDialog dialog(nullptr);
    dialog.Edits().Add().WithValue(u"kept");
    dialog.SetMessage(u"boom");
    EXPECT_THROW(dialog.Execute(), Exception);
    // The window was never shown.
    EXPECT_EQ(user_.modalCount, 0);
    EXPECT_TRUE(app_->Components().empty()) << "the window is destroyed";
    // Nothing is copied back when building fails.
    EXPECT_EQ(dialog.Edits().Items(0).Value(), u"kept");
    dialog.Dismiss(ui::mrOk);  // no window any more
    // Measuring "fine" succeeds, so the same dialog object can show its window again.
    dialog.SetMessage(u"fine");
    user_.OnModal = [](TForm& form) { form.Close(); };
    EXPECT_EQ(dialog.Execute(), ui::mrCancel) << "the dialog works again";
}

}  // namespace
