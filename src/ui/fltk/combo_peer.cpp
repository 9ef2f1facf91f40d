/*
 * The combo peer picks its widget from DropDownList when it is made. That is a choice list of the
 * items only, or an input with a menu button. A change of items rebuilds an owned menu array. A
 * change of text moves the widget's value. The callback writes the user's choice or typing back
 * into the control's text.
 */
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Item.H>

#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

namespace {

// Combo boxes: a choice list when only the items may be chosen, an edit box with a drop-down
// list otherwise.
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

Fl_Widget* MakeCombo(TComboBox& combo) {
    if (combo.DropDownList) return MakeWidget<Tagged<Fl_Choice>>(combo, 0, 0, 0, 0);
    auto* widget = MakeWidget<Tagged<Fl_Input_Choice>>(combo, 0, 0, 0, 0);
    // end() closes the group the input choice opened for its parts, so later widgets are not added
    // inside it.
    widget->end();
    return widget;
}

}  // namespace

ComboPeer::ComboPeer(TComboBox& combo, Toolkit& toolkit) : FltkPeer(combo, toolkit, MakeCombo(combo)), combo_(combo) {
    Widget()->callback(Chosen, this);
    // FL_WHEN_CHANGED calls back on every change, not only when the widget loses focus or Enter is
    // pressed.
    Widget()->when(FL_WHEN_CHANGED);
}

void ComboPeer::Chosen(Fl_Widget* widget, void* peer) {
    auto& self = *static_cast<ComboPeer*>(peer);
    if (auto* choice = dynamic_cast<Fl_Choice*>(widget)) {
        const int index = choice->value();
        // An index outside the items, such as -1 when nothing is chosen, leaves the text alone.
        if (index >= 0 && index < static_cast<int>(self.combo_.Items().size())) self.combo_.SetText(self.combo_.Items()[index]);
        return;
    }
    // Only typed text goes through FollowingUser on the toolkit's flag.
    FollowingUser following(self.Kit().following);
    self.combo_.SetText(FromFltk(static_cast<Fl_Input_Choice*>(widget)->value()));
}

void ComboPeer::ShowText() {
    // The control's ItemIndex selects the list entry, while an input shows the text as it is, even
    // text not among the items.
    if (auto* choice = dynamic_cast<Fl_Choice*>(Widget())) choice->value(combo_.ItemIndex());
    else static_cast<Fl_Input_Choice*>(Widget())->value(ToFltk(combo_.Text()).c_str());
}

void ComboPeer::ShowFont() {
    FltkPeer::ShowFont();
    const Fl_Font face = Kit().fonts.Face(combo_.Font());
    const Fl_Fontsize size = FontTable::Size(combo_.Font());
    if (auto* choice = dynamic_cast<Fl_Choice*>(Widget())) {
        choice->textfont(face);
        choice->textsize(size);
    } else {
        auto* input = static_cast<Fl_Input_Choice*>(Widget());
        input->textfont(face);
        input->textsize(size);
        input->menubutton()->textfont(face);
        input->menubutton()->textsize(size);
    }
}

void ComboPeer::ShowDetail(Change what) {
    if (what != Change::Items) return;
    texts_.clear();
    for (const UString& item : combo_.Items()) texts_.push_back(ToFltkItemLabel(item));
    // One extra zeroed item ends the menu, so 3 items make 4 entries.
    items_.assign(texts_.size() + 1, Fl_Menu_Item{});
    // The items point into texts_, which stays untouched until the next rebuild.
    for (size_t i = 0; i < texts_.size(); ++i) items_[i].text = texts_[i].c_str();
    if (auto* choice = dynamic_cast<Fl_Choice*>(Widget())) choice->menu(items_.data());
    else static_cast<Fl_Input_Choice*>(Widget())->menubutton()->menu(items_.data());
    // Shown again so the new menu marks the current item.
    ShowText();
}

std::unique_ptr<ControlPeer> Toolkit::ComboBox(TComboBox& combo) { return std::make_unique<ComboPeer>(combo, *this); }

}  // namespace ui::fltk
