#pragma once
// Single-line edit boxes, a password box showing a filled circle for each character. What the
// user types goes into the control at once; the clipboard commands run on the widget, which
// knows the selection.
#include "ui/fltk/fltk_peer.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

class EditPeer : public FltkPeer {
public:
    EditPeer(TEdit& edit, Toolkit& toolkit);
    bool Edit(EditCommand command) override;
    void FollowWidget() override { TakeOverSelection(); }

protected:
    void ShowText() override;
    void ShowFont() override;
    void ShowDetail(Change what) override;

private:
    static void Typed(Fl_Widget* widget, void* peer);
    void TakeOverSelection();
    TEdit& edit_;
};

}  // namespace ui::fltk
