// The dialog's descriptions: properties, fluent operations, collections and the copy rules.
#include <gtest/gtest.h>

#include "FTSDialogs.h"
#include "support/dialog_fixture.h"
#include "ui/buttons.h"
#include "ui/form.h"

namespace {

class DialogItemsTest : public DialogFixture {
protected:
    TConfigurableDialog dialog_{nullptr};
    // A standalone form that hosts controls for the AssignTo and Assign tests; it is made from
    // app_, which the base fixture has set up before this member is initialised.
    ui::TForm& form_ = app_->Make<ui::TForm>(u"Form");
};

// Counts the change notices its items send.
class CountingButtons : public TConfigurableDialogButtons {
public:
    using TConfigurableDialogButtons::TConfigurableDialogButtons;
    // Called once for each change notice an item sends.
    void Update(TCollectionItem&) override { ++updates; }
    int updates = 0;
};

TEST_F(DialogItemsTest, DefaultsAndCreationOperations) {
    // A new dialog defaults to mtWarning, seeds the fields on Execute and has no message width
    // limit of its own.
    EXPECT_EQ(dialog_.DlgType(), mtWarning);
    EXPECT_TRUE(dialog_.SeedValuesOnExecute());
    EXPECT_EQ(dialog_.MaxMessageWidth(), 0);
    EXPECT_EQ(dialog_.Buttons().Owner(), &dialog_);
    EXPECT_EQ(dialog_.Edits().Owner(), &dialog_);
    dialog_.CreateButton(u"&Retry later", 4);
    // The standard buttons are appended after the custom one, at indices 1 and 2.
    dialog_.CreateButtons({bkYes, bkNo});
    ASSERT_EQ(dialog_.Buttons().Count(), 3);
    EXPECT_EQ(dialog_.Buttons().Items(0).Caption(), u"&Retry later");
    EXPECT_EQ(dialog_.Buttons().Items(0).ModalResult(), 4);
    EXPECT_EQ(dialog_.Buttons().Items(2).Kind(), bkNo);
    EXPECT_EQ(dialog_.Buttons().Items(2).Caption(), u"") << "a kind alone";
    // The arguments go to the %s and %d placeholders in order.
    dialog_.SetMessageFmt(u"%s has %d files", {UStringView(u"Folder"), std::int64_t{3}});
    EXPECT_EQ(dialog_.Message(), u"Folder has 3 files");
    TConfigurableDialogButtons& before = dialog_.Buttons();
    // BtnReset installs a new empty collection rather than emptying the old one, as the address
    // comparison below shows.
    dialog_.BtnReset();
    EXPECT_EQ(dialog_.Buttons().Count(), 0);
    EXPECT_NE(&dialog_.Buttons(), &before) << "a new collection";
}

TEST_F(DialogItemsTest, FluentOperationsChainOnAdd) {
    CountingButtons buttons(&dialog_);
    // Each With, Returns and As call returns the same item, so the chain configures the item that
    // Add created.
    TConfigurableDialogButton& button = buttons.Add().WithCaption(u"Go").Returns(6).AsDefault().AsCancel();
    EXPECT_EQ(button.Caption(), u"Go");
    EXPECT_EQ(button.ModalResult(), 6);
    EXPECT_TRUE(button.Default());
    EXPECT_TRUE(button.Cancel());
    EXPECT_EQ(buttons.updates, 0) << "WithCaption sets the field without a notice";
    button.SetCaption(u"Go");
    EXPECT_EQ(buttons.updates, 0) << "the same caption is no change";
    // SetDisplayName changes the caption and sends one notice, because the new text differs.
    button.SetDisplayName(u"Stop");
    EXPECT_EQ(button.Caption(), u"Stop");
    EXPECT_EQ(button.DisplayName(), u"Stop");
    EXPECT_EQ(buttons.updates, 1);

    TConfigurableDialogEdit& edit =
        dialog_.Edits().Add().WithCaption(u"Name").WithMaxLength(8).WithWidth(40).WithValue(u"x").AsPassword();
    EXPECT_EQ(edit.Caption(), u"Name");
    EXPECT_EQ(edit.MaxLength(), 8);
    EXPECT_EQ(edit.Width(), 40);
    EXPECT_EQ(edit.Value(), u"x");
    EXPECT_TRUE(edit.IsPassword());
}

TEST_F(DialogItemsTest, FocusIsExclusiveThroughThePropertyOnly) {
    // The second argument asks for the field to take the focus.
    dialog_.CreateEdit(u"One", true);
    dialog_.CreateEdit(u"Two", true);
    TConfigurableDialogEdits& edits = dialog_.Edits();
    EXPECT_FALSE(edits.Items(0).Focused()) << "the second field took the focus from the first";
    EXPECT_TRUE(edits.Items(1).Focused());
    // SetTheFocus sets only this field's flag.
    edits.Items(0).SetTheFocus();
    EXPECT_TRUE(edits.Items(0).Focused());
    EXPECT_TRUE(edits.Items(1).Focused()) << "SetTheFocus clears nothing";
    // Setting the property, even to false, clears the focus flag of every other field.
    edits.Items(0).SetFocused(false);
    EXPECT_FALSE(edits.Items(1).Focused()) << "a new value, even false, clears the others";

    // With both set, the later field gets the focus when the window opens.
    edits.Items(0).SetTheFocus();
    edits.Items(1).SetTheFocus();
    user_.OnModal = [](ui::TForm& form) {
        std::vector<ui::TEdit*> boxes;
        for (const auto& component : form.Components())
            if (auto* edit = dynamic_cast<ui::TEdit*>(component.get())) boxes.push_back(edit);
        EXPECT_EQ(form.ActiveControl(), boxes.at(1));
        form.Close();
    };
    dialog_.Execute();
}

TEST_F(DialogItemsTest, CollectionsAreIndexedFromZero) {
    dialog_.CreateEdit(u"One", false);
    dialog_.CreateEdit(u"Two", false);
    // -1, one past the end and a far index all throw, and the message names the index.
    for (const int index : {-1, 2, 100}) {
        try {
            dialog_.Edits().Items(index);
            ADD_FAILURE() << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), u"List index out of bounds (" + FromUtf8(std::to_string(index)) + u")");
        }
    }
    EXPECT_THROW(dialog_.Buttons().Items(0), EListError);
    std::vector<UString> seen;
    // MoveNext must be called before each Current, and it returns false once every item has been
    // visited.
    for (TConfigurableDialogEditsEnumerator e = dialog_.Edits().GetEnumerator(); e.MoveNext();)
        seen.push_back(e.Current().Caption());
    EXPECT_EQ(seen, (std::vector<UString>{u"One", u"Two"}));
    EXPECT_EQ(dialog_.Edits().Items(1).Index(), 1);
}

TEST_F(DialogItemsTest, CopyingDescriptions) {
    TConfigurableDialog other(nullptr);
    other.Buttons().Add().WithCaption(u"Save").Returns(1).AsDefault().SetGlyph({u"disk", 32, 16});
    other.Buttons().Add().SetKind(bkCancel);
    // SetButtons makes copies of each item, kind and glyph included.
    dialog_.SetButtons(other.Buttons());
    ASSERT_EQ(dialog_.Buttons().Count(), 2);
    const TConfigurableDialogButton& save = dialog_.Buttons().Items(0);
    EXPECT_EQ(save.Caption(), u"Save");
    EXPECT_EQ(save.ModalResult(), 1);
    EXPECT_TRUE(save.Default());
    EXPECT_EQ(save.Glyph(), (ui::TBitmap{u"disk", 32, 16}));
    EXPECT_EQ(dialog_.Buttons().Items(1).Kind(), bkCancel);
    other.Buttons().Items(0).SetCaption(u"Changed");
    EXPECT_EQ(save.Caption(), u"Save") << "copies, not shared items";

    // A field copies caption, maximum length and password look only.
    TConfigurableDialogEdit& from =
        other.Edits().Add().WithCaption(u"PIN").WithMaxLength(4).AsPassword().WithValue(u"1234").WithWidth(9);
    from.SetFocused(true);
    TConfigurableDialogEdit& to = dialog_.Edits().Add().WithValue(u"mine");
    // SetItems assigns onto the item already at index 0, so to is the same object and keeps its
    // own value, width and focus.
    dialog_.Edits().SetItems(0, from);
    EXPECT_EQ(to.Caption(), u"PIN");
    EXPECT_EQ(to.MaxLength(), 4);
    EXPECT_TRUE(to.IsPassword());
    EXPECT_EQ(to.Value(), u"mine");
    EXPECT_EQ(to.Width(), 0);
    EXPECT_FALSE(to.Focused());
}

TEST_F(DialogItemsTest, UnsupportedCopiesNameBothClasses) {
    TConfigurableDialogButton& button = dialog_.Buttons().Add();
    TConfigurableDialogEdit& edit = dialog_.Edits().Add();
    ui::TLabel& label = form_.Make<ui::TLabel>(&form_, u"Label");
    ui::TButton& plainButton = form_.Make<ui::TButton>(&form_, u"Button");
    // Returns the EConvertError message, or "no error" if the copy succeeds.
    const auto message = [](const std::function<void()>& copy) {
        try {
            copy();
        } catch (const EConvertError& e) {
            return ToUtf8(e.Message());
        }
        return std::string("no error");
    };
    // Whether through Assign or AssignTo, the message names the source first and the destination
    // second.
    EXPECT_EQ(message([&] { edit.Assign(button); }),
              "Cannot assign a TConfigurableDialogButton to a TConfigurableDialogEdit");
    EXPECT_EQ(message([&] { button.Assign(edit); }),
              "Cannot assign a TConfigurableDialogEdit to a TConfigurableDialogButton");
    EXPECT_EQ(message([&] { button.AssignTo(label); }), "Cannot assign a TConfigurableDialogButton to a TLabel");
    EXPECT_EQ(message([&] { button.AssignTo(plainButton); }), "Cannot assign a TConfigurableDialogButton to a TButton");
    EXPECT_EQ(message([&] { edit.Assign(label); }), "Cannot assign a TLabel to a TConfigurableDialogEdit");
    EXPECT_EQ(message([&] { edit.AssignTo(plainButton); }), "Cannot assign a TConfigurableDialogEdit to a TButton");
}

TEST_F(DialogItemsTest, ButtonOntoControl) {
    ui::TBitBtn& control = form_.Make<ui::TBitBtn>(&form_, u"Button");
    TConfigurableDialogButton& custom = dialog_.Buttons().Add().WithCaption(u"&Send").Returns(1).AsCancel();
    // Caption, result and Cancel come from the description, and Default is false because it was
    // never set.
    custom.AssignTo(control);
    EXPECT_EQ(control.Text(), u"&Send");
    EXPECT_EQ(control.ModalResult, 1);
    EXPECT_TRUE(control.Cancel);
    EXPECT_FALSE(control.Default);
    EXPECT_TRUE(control.GlyphBitmap().Empty()) << "an empty glyph is not copied";

    // A standard kind ignores what the description says.
    TConfigurableDialogButton& yes = dialog_.Buttons().Add().WithCaption(u"Sure").Returns(3).AsCancel();
    // The standard kind replaces the custom caption, result and Cancel flag with its own.
    yes.SetKind(bkYes);
    yes.AssignTo(control);
    EXPECT_EQ(control.Text(), u"&Yes");
    EXPECT_EQ(control.ModalResult, ui::mrYes);
    EXPECT_TRUE(control.Default);
    EXPECT_FALSE(control.Cancel);
    EXPECT_EQ(control.GlyphBitmap().Picture, u"bbtn_yes");
    // The glyph is a strip of two images.
    EXPECT_EQ(control.NumGlyphs(), 2);
}

TEST_F(DialogItemsTest, StandardKinds) {
    struct Case {
        TBitBtnKind kind;
        const char16_t* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    // For each standard kind: its caption, modal result and whether it is the default or the
    // cancel button.
    const Case cases[] = {
        {bkOK, u"OK", 1, true, false},           {bkCancel, u"Cancel", 2, false, true},
        {bkHelp, u"&Help", 0, false, false},     {bkYes, u"&Yes", 6, true, false},
        {bkNo, u"&No", 7, false, true},          {bkClose, u"&Close", 0, false, false},
        {bkAbort, u"Abort", 3, false, false},    {bkRetry, u"&Retry", 4, false, false},
        {bkIgnore, u"&Ignore", 5, false, false}, {bkAll, u"&All", 12, false, false},
    };
    for (const Case& c : cases) {
        ui::TBitBtn& control = form_.Make<ui::TBitBtn>(&form_, UString());
        control.SetKind(c.kind);
        EXPECT_EQ(control.Text(), c.caption);
        EXPECT_EQ(control.ModalResult, c.result) << ToUtf8(c.caption);
        EXPECT_EQ(control.Default, c.isDefault) << ToUtf8(c.caption);
        EXPECT_EQ(control.Cancel, c.isCancel) << ToUtf8(c.caption);
        // A 32-pixel strip holding the normal and the disabled image.
        EXPECT_EQ(control.GlyphBitmap().Width, 32);
        EXPECT_EQ(control.NumGlyphs(), 2) << "normal and disabled";
    }
}

TEST_F(DialogItemsTest, FieldOntoAndFromControls) {
    TConfigurableDialogEdit& field = dialog_.Edits().Add().WithCaption(u"Mode").WithMaxLength(5);
    // A field without choices does not use a list.
    EXPECT_FALSE(field.UseList());
    ui::TComboBox& list = form_.Make<ui::TComboBox>(&form_, u"List");
    // Assigning onto a combo box reads the choices, which creates an empty list; with nothing in
    // it the field still does not use a list.
    field.AssignTo(list);
    EXPECT_TRUE(list.Items().empty()) << "reading the choices made an empty list";
    EXPECT_FALSE(field.UseList());
    field.ValueList().Add(u"fast");
    EXPECT_TRUE(field.UseList());
    field.SetValueMustBeInList(true);
    // The choices are copied, and a value that must be in the list makes the combo box
    // select-only.
    field.AssignTo(list);
    EXPECT_EQ(list.Items(), (std::vector<UString>{u"fast"}));
    EXPECT_TRUE(list.DropDownList);

    ui::TLabel& label = form_.Make<ui::TLabel>(&form_, u"Label");
    field.AssignTo(label);
    EXPECT_EQ(label.Text(), u"Mode");
    ui::TEdit& edit = form_.Make<ui::TEdit>(&form_, u"Edit");
    // Copies the maximum length, and no password character, because the field is not a password
    // field.
    field.AssignTo(edit);
    EXPECT_EQ(edit.MaxLength(), 5);
    EXPECT_EQ(edit.PasswordChar, 0);

    edit.SetText(u"typed");
    // Assign in this direction reads the control's text into Value, from an edit box and from a
    // combo box alike.
    field.Assign(edit);
    EXPECT_EQ(field.Value(), u"typed");
    list.SetText(u"fast");
    field.Assign(list);
    EXPECT_EQ(field.Value(), u"fast");
}

}  // namespace
