#pragma once
// The configurable dialog: a component that builds a modal window from a description (title,
// message, type, buttons, input fields), lays it out from the font's measures, shows it, and
// hands back the button's result and the texts entered.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "FTSDialogsCollections.h"
#include "FTSDialogsTypes.h"
#include "base/format.h"
#include "ui/component.h"

namespace ui {
class TForm;
class TWinControl;
}  // namespace ui

class TConfigurableDialog;

// Asked for each input field, in order, before the window closes with AModalResult. Setting
// VValid false keeps the window open with the focus on that field.
using TEditValidateEvent =
    std::function<void(TConfigurableDialog& ASender, TModalResult AModalResult, const TConfigurableDialogEdit& AEdit,
                       const UString& AValue, bool& VValid)>;

class TConfigurableDialog : public ui::TComponent {
public:
    explicit TConfigurableDialog(ui::TComponent* AOwner, UString name = {});
    ~TConfigurableDialog() override;

    const UString& Message() const { return FMessage; }  // CR LF starts a new line
    void SetMessage(UStringView message) { FMessage = UString(message); }
    void SetMessageFmt(UStringView AMsg, std::initializer_list<FormatArg> AParams);
    TConfigurableDialogButtons& Buttons() const { return *FButtons; }
    // Copies of the given descriptions replace these.
    void SetButtons(const TConfigurableDialogButtons& buttons) { FButtons->Assign(buttons); }
    TConfigurableDialogEdits& Edits() const { return *FEdits; }
    void SetEdits(const TConfigurableDialogEdits& edits) { FEdits->Assign(edits); }
    int MaxMessageWidth() const { return FMaxMessageWidth; }  // 0 or less: half the screen
    void SetMaxMessageWidth(int width) { FMaxMessageWidth = width; }
    const UString& Caption() const { return FString; }  // the title; empty: the type's
    void SetCaption(UStringView caption) { FString = UString(caption); }
    TMsgDlgType DlgType() const { return FDlgType; }
    void SetDlgType(TMsgDlgType type) { FDlgType = type; }
    int HelpContext() const { return FHelpContext; }  // kept for the caller; the window has no help
    void SetHelpContext(int context) { FHelpContext = context; }
    bool SeedValuesOnExecute() const { return FSeedValuesOnExecute; }
    void SetSeedValuesOnExecute(bool seed) { FSeedValuesOnExecute = seed; }
    const TEditValidateEvent& OnValidateEdit() const { return FOnValidateEdit; }
    void SetOnValidateEdit(TEditValidateEvent handler) { FOnValidateEdit = std::move(handler); }

    void CreateButton(UStringView ACaption, TModalResult AModalResult);
    void CreateButtons(std::initializer_list<TBitBtnKind> AKinds);
    // Through Focused, so that this field alone has the focus when it asks for it.
    void CreateEdit(UStringView ALabel, bool AFocused);
    // A new, empty button list; the old one and its descriptions go.
    void BtnReset();

    // Builds the window, shows it until a button or the close box ends it, copies the texts
    // entered into the fields' Value, and destroys the window: the result of the button, or
    // mrCancel for the close box.
    virtual TModalResult Execute();
    // Closes the window being shown with that result, as a button would; otherwise nothing.
    void Dismiss(TModalResult AModalResult);

    // The window's close query: whether every input field is valid for closing with AModalResult.
    bool ValidateEdits(TModalResult AModalResult);
    void DialogCloseQuery(ui::TForm& Sender, bool& CanClose);

private:
    friend class TConfigurableDialogBuilder;
    void CopyValuesBack();

    std::unique_ptr<TConfigurableDialogButtons> FButtons;
    UString FMessage;
    TMsgDlgType FDlgType = mtWarning;
    int FHelpContext = 0;
    UString FString;
    std::unique_ptr<TConfigurableDialogEdits> FEdits;
    int FMaxMessageWidth = 0;
    std::vector<ui::TWinControl*> FEditArray;  // the input controls while the window exists
    TEditValidateEvent FOnValidateEdit;
    bool FSeedValuesOnExecute = true;
    ui::TForm* FDialogForm = nullptr;
};
