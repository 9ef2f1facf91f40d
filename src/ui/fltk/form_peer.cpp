#include "ui/fltk/form_peer.h"

#include <algorithm>

#include <FL/Fl.H>

#include "ui/application.h"
#include "ui/fltk/fltk_text.h"
#include "ui/fltk/menu_bar.h"
#include "ui/fltk/x11_window_hints.h"

namespace ui::fltk {

namespace {

// The system's sizeable frame and caption at 96 dots per inch: an outer size less these is the
// client area with the menu bar, which is what the FLTK window holds. The window manager draws
// its own frame around it.
constexpr int FrameWidth = 16, FrameHeight = 39;

int InnerFromOuter(int outer, int frame) { return outer > 0 ? std::max(outer - frame, 1) : 0; }

// The key as the form routes it: Tab, Enter and Escape by name, letters upper-case, digits as they
// are; no key for any other.
TShortCut KeyOf(int key, int state) {
    TShortCut pressed{0, (state & FL_CTRL) != 0, (state & FL_SHIFT) != 0, (state & FL_ALT) != 0};
    if (key == FL_Tab) pressed.Key = KeyTab;
    else if (key == FL_Enter || key == FL_KP_Enter) pressed.Key = KeyEnter;
    else if (key == FL_Escape) pressed.Key = KeyEscape;
    else if (key >= 'a' && key <= 'z') pressed.Key = static_cast<char16_t>(key - 'a' + 'A');
    else if (key >= '0' && key <= '9') pressed.Key = static_cast<char16_t>(key);
    return pressed;
}

Fl_Widget* DeepestAt(Fl_Group& group, int x, int y) {
    for (int i = group.children() - 1; i >= 0; --i) {
        Fl_Widget* child = group.child(i);
        if (!child->visible() || x < child->x() || y < child->y() || x >= child->x() + child->w() ||
            y >= child->y() + child->h())
            continue;
        Fl_Group* inner = child->as_group();
        Fl_Widget* deeper = inner ? DeepestAt(*inner, x, y) : nullptr;
        return deeper ? deeper : child;
    }
    return nullptr;
}

TControl* TaggedAncestor(Fl_Widget* widget) {
    for (; widget; widget = widget->parent())
        if (TControl* control = ControlOf(widget)) return control;
    return nullptr;
}

void CloseBox(Fl_Widget*, void* form) {
    // FLTK closes a window on Escape as well; the system leaves that to a Cancel button.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<TForm*>(form)->Close();
}

}  // namespace

Fl_Cursor PointerOf(TCursor cursor) {
    switch (cursor) {
        case TCursor::HourGlass: return FL_CURSOR_WAIT;
        case TCursor::HandPoint: return FL_CURSOR_HAND;
        case TCursor::Default: break;
    }
    return FL_CURSOR_DEFAULT;
}

FormWindow::FormWindow(TForm& form, FormPeer& peer, int width, int height)
    : Tagged<Fl_Double_Window>(form, width, height), peer_(peer) {
    end();
    resizable(nullptr);
    xclass("vorl-updater");
}

FormPeer::FormPeer(TForm& form, Toolkit& toolkit) : form_(form), toolkit_(toolkit) {
    const int menuHeight = form.Menu ? MenuBar::Height : 0;
    Fl_Group::current(nullptr);
    window_ = std::make_unique<FormWindow>(form, *this, form.ClientWidth(), form.ClientHeight() + menuHeight);
    window_->callback(CloseBox, &form);
    if (const Fl_RGB_Image* icon = toolkit.pictures.Icon(form.Icon.empty() ? u"app_icon" : form.Icon))
        window_->icon(icon);
    if (form.Menu) {
        menuBar_ = new MenuBar(*form.Menu, toolkit.fonts, form.ClientWidth());
        window_->add(menuBar_);
    }
}

FormPeer::~FormPeer() = default;

Fl_Group* FormPeer::Group() { return window_.get(); }

TRect FormPeer::ClientOrigin() const { return {0, menuBar_ ? MenuBar::Height : 0, form_.ClientWidth(), form_.ClientHeight()}; }

void FormPeer::Changed(Change what) {
    switch (what) {
        case Change::Text: window_->copy_label(ToFltk(form_.Text()).c_str()); return;
        case Change::Focus: return ShowFocus();
        case Change::Bounds:
            window_->size(form_.ClientWidth(), form_.ClientHeight() + ClientOrigin().Top);
            if (menuBar_) menuBar_->size(form_.ClientWidth(), MenuBar::Height);
            SetSizeRange();
            return;
        default: return;
    }
}

void FormPeer::Repaint() {
    window_->redraw();
    Fl::flush();
}

void FormPeer::SetSizeRange() {
    const int width = window_->w(), height = window_->h();
    if (form_.FixedSize()) return window_->size_range(width, height, width, height);
    const TSizeConstraints& c = form_.Constraints;
    window_->size_range(std::max(InnerFromOuter(c.MinWidth, FrameWidth), 1),
                        std::max(InnerFromOuter(c.MinHeight, FrameHeight), 1), InnerFromOuter(c.MaxWidth, FrameWidth),
                        InnerFromOuter(c.MaxHeight, FrameHeight));
}

// The default position is the window manager's choice: FLTK leaves an unplaced window to it.
void FormPeer::PlaceOnFirstShow() {
    if (placed_) return;
    placed_ = true;
    switch (form_.Position) {
        case TPosition::Default: return;
        case TPosition::ScreenCenter:
            return window_->position((Fl::w() - window_->w()) / 2, (Fl::h() - window_->h()) / 2);
        case TPosition::Designed: return window_->position(form_.BoundsRect().Left, form_.BoundsRect().Top);
    }
}

void FormPeer::Show() {
    if (!window_->shown()) {
        if (form_.Modal()) window_->set_modal();
        else window_->clear_modal_states();
        PlaceOnFirstShow();
    }
    window_->show();
    ShowCursor();
    if (form_.BorderStyle == TBorderStyle::ToolWindow) MarkAsToolWindow(*window_);
    if (form_.StayOnTop) KeepAbove(*window_);
    ShowFocus();
}

void FormPeer::Hide() { window_->hide(); }

void FormPeer::ShowFocus() {
    if (toolkit_.following.Active() || !window_->shown()) return;
    TWinControl* active = form_.ActiveControl();
    auto* peer = active ? dynamic_cast<FltkPeer*>(active->Peer()) : nullptr;
    if (!peer || !peer->Widget()) return;
    peer->Widget()->take_focus();
    peer->Changed(Change::Selection);  // taking the focus moves FLTK's caret
}

bool FormPeer::HandleKey() { return form_.HandleKey(KeyOf(Fl::event_key(), Fl::event_state())); }

void FormPeer::AfterEvent(int event) {
    FollowFocus();
    if (event == FL_MOVE || event == FL_ENTER || event == FL_LEAVE) {
        FollowMouse(event);
        ShowCursor();
    }
}

// An edit box sets its own pointer as the mouse enters and the arrow as it leaves; a cursor the
// application chose stays over every window all the same.
void FormPeer::ShowCursor() {
    const TCursor cursor = Application().Cursor();
    if (cursor != TCursor::Default && window_->shown()) window_->cursor(PointerOf(cursor));
}

void FormPeer::FollowFocus() {
    Fl_Widget* focus = Fl::focus();
    if (!focus || focus->window() != window_.get()) return;
    auto* target = dynamic_cast<TWinControl*>(TaggedAncestor(focus));
    if (!target || target == &form_ || target == form_.ActiveControl()) return;
    FollowingUser following(toolkit_.following);
    form_.SetActiveControl(target);
    if (auto* peer = dynamic_cast<FltkPeer*>(target->Peer())) peer->FollowWidget();
}

// A mouse that leaves the window takes the hint along; the window hears of no move.
void FormPeer::FollowMouse(int event) {
    if (Fl::grab()) return;  // an open menu shows its own hints
    if (event == FL_LEAVE) return Application().SetHint(u"");
    form_.MouseOver(TaggedAncestor(DeepestAt(*window_, Fl::event_x(), Fl::event_y())));
}

FormPeer* FormPeer::Of(const TForm& form) { return dynamic_cast<FormPeer*>(form.Peer()); }

FormWindow* WindowOf(const TForm& form) {
    FormPeer* peer = FormPeer::Of(form);
    return peer ? peer->Window() : nullptr;
}

std::unique_ptr<ControlPeer> Toolkit::Form(TForm& form) { return std::make_unique<FormPeer>(form, *this); }

}  // namespace ui::fltk
