#include "ui/fltk/form_peer.h"

#include <algorithm>

#include <FL/Fl.H>

#include "ui/application.h"
#include "ui/fltk/fltk_text.h"
#include "ui/fltk/menu_bar.h"
#include "ui/fltk/peer_factory.h"
#include "ui/fltk/x11_window_hints.h"
#include "ui/role_button.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

namespace {

// The system's sizeable frame and caption at 96 dots per inch: an outer size less these is the
// client area with the menu bar, which is what the FLTK window holds. The window manager draws
// its own frame around it.
constexpr int FrameWidth = 16, FrameHeight = 39;

int InnerFromOuter(int outer, int frame) { return outer > 0 ? std::max(outer - frame, 1) : 0; }

// The key as the system's shortcuts name it: letters upper-case, digits as they are.
char16_t ShortCutKey(int key) {
    if (key >= 'a' && key <= 'z') return static_cast<char16_t>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<char16_t>(key);
    return 0;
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
    window_->copy_label(ToFltk(form.Text()).c_str());
    if (const Fl_RGB_Image* icon = toolkit.pictures.Icon(form.Icon.empty() ? u"app_icon" : form.Icon))
        window_->icon(icon);
    if (form.Menu) {
        menuBar_ = new MenuBar(*form.Menu, toolkit.fonts, form.ClientWidth());
        window_->add(menuBar_);
    }
    SetSizeRange();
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
            // Controls docked to an edge follow the new size.
            for (TControl* control : form_.Controls())
                if (control->Peer()) control->Peer()->Changed(Change::Bounds);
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
    const TSizeConstraints& c = form_.Constraints;
    const bool fixed = form_.BorderStyle != TBorderStyle::Sizeable ||
                       (c.MinWidth > 0 && c.MinWidth == c.MaxWidth && c.MinHeight > 0 && c.MinHeight == c.MaxHeight);
    if (fixed) return window_->size_range(width, height, width, height);
    window_->size_range(std::max(InnerFromOuter(c.MinWidth, FrameWidth), 1),
                        std::max(InnerFromOuter(c.MinHeight, FrameHeight), 1), InnerFromOuter(c.MaxWidth, FrameWidth),
                        InnerFromOuter(c.MaxHeight, FrameHeight));
}

void FormPeer::BuildControls(TWinControl& parent) {
    for (TControl* control : parent.Controls()) {
        if (!control->Peer()) {
            if (std::unique_ptr<FltkPeer> peer = MakePeer(*control, toolkit_)) {
                FltkPeer& made = *peer;
                control->SetPeer(std::move(peer));
                made.ShowAll();
            }
        }
        if (auto* inner = dynamic_cast<TWinControl*>(control)) BuildControls(*inner);
    }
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
    BuildControls(form_);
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
    if (toolkit_.following || !window_->shown()) return;
    TWinControl* active = form_.ActiveControl();
    auto* peer = active ? dynamic_cast<FltkPeer*>(active->Peer()) : nullptr;
    if (!peer || !peer->Widget()) return;
    peer->Widget()->take_focus();
    peer->Changed(Change::Selection);  // taking the focus moves FLTK's caret
}

bool FormPeer::HandleKey() {
    const int key = Fl::event_key(), state = Fl::event_state();
    const bool ctrl = state & FL_CTRL, alt = state & FL_ALT, shift = state & FL_SHIFT;
    if (key == FL_Tab && !ctrl && !alt) {
        form_.SelectNext(!shift);
        return true;
    }
    if ((ctrl || alt) && ShortCutKey(key) && form_.HandleShortCut({ShortCutKey(key), ctrl, shift, alt})) return true;
    if ((key == FL_Enter || key == FL_KP_Enter) && !ctrl && !alt) return PressButtonForKey(form_, true);
    if (key == FL_Escape) {
        PressButtonForKey(form_, false);
        return true;
    }
    return false;
}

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
    FollowingUser following(toolkit_);
    form_.SetActiveControl(target);
    if (auto* peer = dynamic_cast<FltkPeer*>(target->Peer())) peer->FollowWidget();
}

// The hint of the control under the mouse, none over the window's background, as the system's
// application takes it; the control (or the window, over its background) learns of the move.
void FormPeer::FollowMouse(int event) {
    if (Fl::grab()) return;  // an open menu shows its own hints
    TControl* control = nullptr;
    if (event != FL_LEAVE) control = TaggedAncestor(DeepestAt(*window_, Fl::event_x(), Fl::event_y()));
    Application().SetHint(control && control != &form_ ? control->Hint() : u"");
    if (control) control->MouseMove();
}

FormWindow* WindowOf(const TForm& form) {
    auto* peer = dynamic_cast<FormPeer*>(form.Peer());
    return peer ? peer->Window() : nullptr;
}

}  // namespace ui::fltk
