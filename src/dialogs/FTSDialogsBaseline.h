#pragma once
// Lining a label's text up with the text of the input control beside it.
#include "FTSDialogsTypes.h"
#include "ui/stdctrls.h"

// A default edit box that learns where the system puts its client area inside its frame. It is
// only ever made as a probe, inside the control being lined up with.
class TDiscoverEdit : public ui::TEdit {
public:
    TDiscoverEdit(ui::TComponent* owner, ui::TWinControl* parent, UString name = {});

    // The client area, in the parent's coordinates, as the frame last left it.
    const ui::TRect& ActualClientRect() const { return FActualClientRect; }
    // Has the frame computed again for the box as it stands.
    void FrameChanged();

private:
    ui::TRect FActualClientRect;
};

// From the control's top to its text's baseline, plus 1, with its text laid out as given; 0 for
// a layout that is none of the three.
int GetTextBaseline(const ui::TControl& control, TTextLayout layout);

// Moves the label up or down so that its text stands on the same line as the control's.
void AlignLabelBaseline(ui::TWinControl& control, ui::TLabel& label);
