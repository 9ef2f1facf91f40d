#pragma once
// Panels: a group with the bevel the panel asks for, holding the widgets of its controls.
#include "ui/extctrls.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

class PanelPeer : public FltkPeer, public GroupHost {
public:
    PanelPeer(TPanel& panel, Toolkit& toolkit);

    Fl_Group* Group() override;
    TRect ClientOrigin() const override;

protected:
    void ShowText() override;
};

}  // namespace ui::fltk
