#pragma once
// Combo boxes: a choice list when only the items may be chosen, an edit box with a drop-down
// list otherwise.
#include <string>
#include <vector>

#include <FL/Fl_Menu_Item.H>

#include "ui/fltk/fltk_peer.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

class ComboPeer : public FltkPeer {
public:
    ComboPeer(TComboBox& combo, Toolkit& toolkit);

protected:
    void ShowText() override;
    void ShowFont() override;
    void ShowDetail(Change what) override;

private:
    static void Chosen(Fl_Widget* widget, void* peer);
    TComboBox& combo_;
    // The menu items point into the texts: both change together.
    std::vector<std::string> texts_;
    std::vector<Fl_Menu_Item> items_;
};

}  // namespace ui::fltk
