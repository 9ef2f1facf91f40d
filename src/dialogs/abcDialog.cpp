/*
 * Turns the message box's properties into the configurable dialog's. The title, message text and
 * type are passed on as each is set, and the buttons are built again from the set and the captions
 * every time Execute runs.
 */
#include "abcDialog.h"

#include <array>

TModalResult MsgDlgBtnResult(TMsgDlgBtn button) {
    // Indexed by TMsgDlgBtn's ordinal; at() raises for a value past mbClose.
    constexpr std::array<TModalResult, 12> results = {
        ui::mrYes,    ui::mrNo,  ui::mrOk,      ui::mrCancel,   ui::mrAbort, ui::mrRetry,
        ui::mrIgnore, ui::mrAll, ui::mrNoToAll, ui::mrYesToAll, ui::mrNone,  ui::mrClose,
    };
    return results.at(button);
}

TabcMessageDialog::TabcMessageDialog(ui::TComponent* AOwner, UString name)
    : TConfigurableDialog(AOwner, std::move(name)) {}

// The lists go in reverse order of declaration: the captions before the message.
TabcMessageDialog::~TabcMessageDialog() = default;

void TabcMessageDialog::SetCaption(UStringView caption) {
    FCaption = UString(caption);
    TConfigurableDialog::SetCaption(caption);
}

void TabcMessageDialog::SetMessage(const TStringList& lines) {
    FMessage.Assign(lines);
    TConfigurableDialog::SetMessage(FMessage.Text());
}

void TabcMessageDialog::SetButtonCaptions(const TStringList& captions) {
    // Guards against copying the list onto itself, because Clear would otherwise empty the source
    // before it is copied.
    if (&captions == &FButtonCaptions) return;
    FButtonCaptions.Clear();
    FButtonCaptions.AddStrings(captions);
}

void TabcMessageDialog::SetDlgType(TMsgDlgType type) {
    FDlgType = type;
    TConfigurableDialog::SetDlgType(type);
}

TModalResult TabcMessageDialog::Execute() {
    // Passes the message on again, because callers may have edited the list through Message()
    // after the last SetMessage.
    TConfigurableDialog::SetMessage(FMessage.Text());
    BtnReset();
    int caption = 0;
    for (int button = mbYes; button <= mbClose; ++button) {
        const auto kind = static_cast<TMsgDlgBtn>(button);
        if (!FButtons.Contains(kind)) continue;
        // caption counts only the buttons in the set. With {mbOK, mbCancel} and the captions Go
        // and Stop, mbOK gets Go with mrOk and mbCancel gets Stop with mrCancel.
        CreateButton(FButtonCaptions.Strings(caption), MsgDlgBtnResult(kind));
        ++caption;
    }
    return TConfigurableDialog::Execute();
}
