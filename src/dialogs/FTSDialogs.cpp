#include "FTSDialogs.h"

#include "FTSDialogsBuilder.h"
#include "ui/application.h"
#include "ui/form.h"

TConfigurableDialog::TConfigurableDialog(ui::TComponent* AOwner, UString name)
    : ui::TComponent(AOwner, std::move(name)),
      FButtons(std::make_unique<TConfigurableDialogButtons>(this)),
      FEdits(std::make_unique<TConfigurableDialogEdits>(this)) {}

// The members go in reverse order of declaration: the input fields before the buttons.
TConfigurableDialog::~TConfigurableDialog() = default;

void TConfigurableDialog::SetMessageFmt(UStringView AMsg, std::initializer_list<FormatArg> AParams) {
    FMessage = Format(AMsg, AParams);
}

void TConfigurableDialog::CreateButton(UStringView ACaption, TModalResult AModalResult) {
    TConfigurableDialogButton& button = FButtons->Add();
    button.SetCaption(ACaption);
    button.SetModalResult(AModalResult);
}

void TConfigurableDialog::CreateButtons(std::initializer_list<TBitBtnKind> AKinds) {
    for (const TBitBtnKind kind : AKinds) FButtons->Add().SetKind(kind);
}

void TConfigurableDialog::CreateEdit(UStringView ALabel, bool AFocused) {
    TConfigurableDialogEdit& edit = FEdits->Add();
    edit.SetCaption(ALabel);
    edit.SetFocused(AFocused);
}

void TConfigurableDialog::BtnReset() { FButtons = std::make_unique<TConfigurableDialogButtons>(this); }

TModalResult TConfigurableDialog::Execute() {
    const ui::TScopedComponent window(ui::Application().Make<ui::TForm>(UString()));
    // On every way out, and before the window goes: no window, and no controls of it, are left
    // for Dismiss or ValidateEdits to reach.
    const auto forget = [this](ui::TForm*) {
        FDialogForm = nullptr;
        FEditArray.clear();
    };
    const std::unique_ptr<ui::TForm, decltype(forget)> shown(FDialogForm = &*window, forget);
    TConfigurableDialogBuilder(*this, *window).Build();
    const TModalResult result = window->ShowModal();
    CopyValuesBack();
    return result;
}

// Whatever closed the window, Cancel and the close box included, the fields get what was typed.
void TConfigurableDialog::CopyValuesBack() {
    for (size_t i = 0; i < FEditArray.size() && static_cast<int>(i) < FEdits->Count(); ++i)
        if (FEditArray[i]) FEdits->Items(static_cast<int>(i)).Assign(*FEditArray[i]);
}

void TConfigurableDialog::Dismiss(TModalResult AModalResult) {
    if (FDialogForm) FDialogForm->SetModalResult(AModalResult);
}

bool TConfigurableDialog::ValidateEdits(TModalResult AModalResult) {
    bool valid = true;
    if (!FOnValidateEdit) return valid;
    for (size_t i = 0; i < FEditArray.size() && static_cast<int>(i) < FEdits->Count(); ++i) {
        ui::TWinControl* control = FEditArray[i];
        if (!control) continue;
        const UString value = control->Text();
        FOnValidateEdit(*this, AModalResult, FEdits->Items(static_cast<int>(i)), value, valid);
        if (!valid) {
            control->SetFocus();
            break;
        }
    }
    return valid;
}

// There is no designer in this system, so the query always asks the fields.
void TConfigurableDialog::DialogCloseQuery(ui::TForm& Sender, bool& CanClose) {
    CanClose = ValidateEdits(Sender.ModalResult());
}
