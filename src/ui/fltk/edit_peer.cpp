#include <algorithm>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Secret_Input.H>

#include "ui/application.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

namespace {

// Single-line edit boxes, a password box showing a filled circle for each character. What the
// user types goes into the control at once; the clipboard commands run on the widget, which
// knows the selection.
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

Fl_Input* MakeInput(TEdit& edit) {
    if (edit.PasswordChar) return MakeWidget<Tagged<Fl_Secret_Input>>(edit, 0, 0, 0, 0);
    return MakeWidget<Tagged<Fl_Input>>(edit, 0, 0, 0, 0);
}

Fl_Input* InputOf(Fl_Widget* widget) { return static_cast<Fl_Input*>(widget); }

}  // namespace

EditPeer::EditPeer(TEdit& edit, Toolkit& toolkit) : FltkPeer(edit, toolkit, MakeInput(edit)), edit_(edit) {
    Widget()->callback(Typed, this);
    Widget()->when(FL_WHEN_CHANGED);
}

void EditPeer::Typed(Fl_Widget*, void* peer) {
    auto& self = *static_cast<EditPeer*>(peer);
    FollowingUser following(self.Kit().following);
    self.edit_.SetText(FromFltk(InputOf(self.Widget())->value()));
    self.TakeOverSelection();
}

void EditPeer::TakeOverSelection() {
    Fl_Input* input = InputOf(Widget());
    const std::string value = input->value();
    const int a = Utf8ToUtf16Offset(value, input->mark()), b = Utf8ToUtf16Offset(value, input->position());
    edit_.SetSelection(std::min(a, b), std::abs(a - b));
}

void EditPeer::ShowText() {
    Fl_Input* input = InputOf(Widget());
    input->maximum_size(edit_.MaxLength() > 0 ? edit_.MaxLength() : 0x7fffffff);
    input->value(ToFltk(edit_.Text()).c_str());
    ShowDetail(Change::Selection);
}

void EditPeer::ShowFont() {
    FltkPeer::ShowFont();
    InputOf(Widget())->textfont(Kit().fonts.Face(edit_.Font()));
    InputOf(Widget())->textsize(FontTable::Size(edit_.Font()));
}

// The caret stands at the selection's end, as the system leaves it.
void EditPeer::ShowDetail(Change what) {
    if (what != Change::Selection) return;
    const int start = Utf16ToUtf8Offset(edit_.Text(), edit_.SelStart());
    const int end = Utf16ToUtf8Offset(edit_.Text(), edit_.SelStart() + edit_.SelLength());
    InputOf(Widget())->position(end, start);
}

// The selected text goes to the clipboard through the widget set, which remembers it; a password
// box gives nothing away.
bool EditPeer::Edit(EditCommand command) {
    Fl_Input* input = InputOf(Widget());
    if (!input) return false;
    if (edit_.PasswordChar && command != EditCommand::Paste) return true;
    const int from = std::min(input->position(), input->mark()), to = std::max(input->position(), input->mark());
    switch (command) {
        case EditCommand::Copy:
        case EditCommand::Cut:
            if (from == to) return true;
            Application().Widgets().SetClipboardText(FromFltk(std::string(input->value() + from, input->value() + to).c_str()));
            if (command == EditCommand::Cut) input->cut();  // the widget reports the change itself
            return true;
        case EditCommand::Paste: Fl::paste(*input, 1); return true;
    }
    return false;
}

std::unique_ptr<ControlPeer> Toolkit::Edit(TEdit& edit) { return std::make_unique<EditPeer>(edit, *this); }

}  // namespace ui::fltk
