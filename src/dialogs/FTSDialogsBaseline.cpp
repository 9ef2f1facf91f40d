#include "FTSDialogsBaseline.h"

#include "FTSDialogsMetrics.h"
#include "ui/application.h"

namespace {

// Where the frame of an edit box standing at bounds leaves its client area.
ui::TRect InsideEditFrame(const ui::TControl& edit, const ui::TRect& bounds) {
    const ui::TEditBoxLayout box = ui::Application().Widgets().DefaultEditBox(edit.Font());
    return {bounds.Left + box.Client.Left, bounds.Top + box.Client.Top, bounds.Width - (box.Size.cx - box.Client.Width),
            bounds.Height - (box.Size.cy - box.Client.Height)};
}

// The client rectangle in the control's own coordinates: inside the frame of an edit box, all of
// any other control.
ui::TRect ClientRect(const ui::TControl& control) {
    const ui::TRect& bounds = control.BoundsRect();
    if (!dynamic_cast<const ui::TEdit*>(&control)) return {0, 0, bounds.Width, bounds.Height};
    const ui::TRect inside = InsideEditFrame(control, bounds);
    return {0, 0, inside.Width, inside.Height};
}

}  // namespace

TDiscoverEdit::TDiscoverEdit(ui::TComponent* owner, ui::TWinControl* parent, UString name)
    : ui::TEdit(owner, parent, std::move(name)) {
    const ui::TEditBoxLayout box = ui::Application().Widgets().DefaultEditBox(Font());
    SetBounds(0, 0, box.Size.cx, box.Size.cy);
}

void TDiscoverEdit::FrameChanged() { FActualClientRect = InsideEditFrame(*this, BoundsRect()); }

int GetTextBaseline(const ui::TControl& control, TTextLayout layout) {
    const ui::TTextMetric metric = TDialogCanvas(ui::Application().Widgets(), control.Font()).TextMetrics();
    const ui::TRect client = ClientRect(control);
    const int ascent = metric.Ascent + 1;
    switch (layout) {
        case tlTop: return ascent + client.Top;
        case tlCenter: return ascent + client.Top + (client.Bottom() - metric.Height) / 2;
        case tlBottom: return ascent + client.Bottom() - metric.Height;
        default: return 0;
    }
}

// The probe goes on every way out, as it came: owned by the control.
void AlignLabelBaseline(ui::TWinControl& control, ui::TLabel& label) {
    const ui::TScopedComponent probe(control.Make<TDiscoverEdit>(&control));
    probe->FrameChanged();
    const ui::TRect& at = label.BoundsRect();
    // Labels in this framework lay their text out from the top.
    const int top = GetTextBaseline(control, tlTop) + control.BoundsRect().Top + probe->ActualClientRect().Top + 1 -
                    GetTextBaseline(label, tlTop);
    label.SetBounds(at.Left, top, at.Width, at.Height);
}
