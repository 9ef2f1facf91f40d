#include "ui/extctrls.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

namespace {

Fl_Boxtype Bevel(TBevelCut cut, TBevelCut inner) {
    // A lowered edge around a raised one is a groove.
    if (cut == TBevelCut::bvLowered && inner == TBevelCut::bvRaised) return FL_ENGRAVED_BOX;
    switch (cut) {
        case TBevelCut::bvLowered: return FL_THIN_DOWN_BOX;
        case TBevelCut::bvRaised: return FL_THIN_UP_BOX;
        case TBevelCut::bvNone: break;
    }
    return FL_FLAT_BOX;
}

Fl_Group* MakeGroup(TPanel& panel) {
    auto* group = MakeWidget<Tagged<Fl_Group>>(panel, 0, 0, 0, 0);
    group->end();
    // Moving the panel moves its controls along, each at its own size.
    group->resizable(nullptr);
    return group;
}

// Panels: a group with the bevel the panel asks for, holding the widgets of its controls.
class PanelPeer : public FltkPeer, public GroupHost {
public:
    PanelPeer(TPanel& panel, Toolkit& toolkit) : FltkPeer(panel, toolkit, MakeGroup(panel)) {
        Widget()->box(Bevel(panel.BevelOuter, panel.BevelInner));
        Widget()->color(ToFltkColor(panel.Color, FL_BACKGROUND_COLOR));
        Widget()->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    }

    Fl_Group* Group() override { return static_cast<Fl_Group*>(Widget()); }
    TRect ClientOrigin() const override { return Placement(); }

protected:
    void ShowText() override { Widget()->copy_label(ToFltkLabel(Control().Text()).c_str()); }
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::Panel(TPanel& panel) { return std::make_unique<PanelPeer>(panel, *this); }

}  // namespace ui::fltk
