#pragma once
// The message box: a title, the message as lines, a type, a set of standard buttons and a
// caption for each of them, shown by the configurable dialog. The captions are the caller's to
// word; the results stay the standard buttons'.
#include "FTSDialogs.h"
#include "abcDialogTypes.h"
#include "base/string_list.h"

class TabcMessageDialog : public TConfigurableDialog {
public:
    explicit TabcMessageDialog(ui::TComponent* AOwner, UString name = {});
    ~TabcMessageDialog() override;

    // The title; also the configurable dialog's.
    const UString& Caption() const { return FCaption; }
    void SetCaption(UStringView caption);
    // One line per entry; callers may edit the list itself.
    TStringList& Message() { return FMessage; }
    void SetMessage(const TStringList& lines);
    // The captions of the buttons in the set, in the order of the set's values.
    TStringList& ButtonCaptions() { return FButtonCaptions; }
    void SetButtonCaptions(const TStringList& captions);
    TMsgDlgButtons Buttons() const { return FButtons; }
    void SetButtons(TMsgDlgButtons buttons) { FButtons = buttons; }
    // Icon and default title; also the configurable dialog's.
    TMsgDlgType DlgType() const { return FDlgType; }
    void SetDlgType(TMsgDlgType type);

    // A button per member of the set, in the set's order, captioned from ButtonCaptions in list
    // order; the box's result. Fewer captions than buttons raise EListError before anything is
    // shown.
    TModalResult Execute() override;

private:
    TStringList FMessage;
    TStringList FButtonCaptions;
    TMsgDlgButtons FButtons;
    TMsgDlgType FDlgType = mtWarning;
    UString FCaption;
};
