#include "ui/fltk/fltk_peer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

Fl_Color ToFltkColor(TColor color, Fl_Color fallback) {
    if (color & 0x80000000u) return fallback;
    return fl_rgb_color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool HandleClick(Fl_Widget& widget, TControl& control, int event) {
    if (!control.OnClick) return false;
    if (event == FL_PUSH) return Fl::event_button() == FL_LEFT_MOUSE;
    if (event != FL_RELEASE || Fl::event_button() != FL_LEFT_MOUSE) return false;
    if (Fl::event_inside(&widget)) control.Click();
    return true;
}

GroupHost* HostOf(const TControl& control) {
    const TWinControl* parent = control.Parent();
    return parent ? dynamic_cast<GroupHost*>(parent->Peer()) : nullptr;
}

FltkPeer::FltkPeer(TControl& control, Toolkit& toolkit, Fl_Widget* widget)
    : control_(control), toolkit_(toolkit), widget_(widget) {
    Fl::watch_widget_pointer(widget_);
    GroupHost* host = HostOf(control);
    if (Fl_Group* group = host ? host->Group() : nullptr) group->add(widget_);
}

FltkPeer::~FltkPeer() {
    if (widget_) {
        if (Fl_Group* parent = widget_->parent()) {
            parent->redraw();
            parent->remove(widget_);
        }
        widget_->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
        Fl::delete_widget(widget_);  // later: it may be the widget whose event destroys it
    }
    Fl::release_widget_pointer(widget_);
}

void FltkPeer::ShowAll() {
    for (Change what : {Change::Bounds, Change::Visible, Change::Enabled, Change::Font, Change::Text, Change::Lines,
                        Change::Position, Change::Items, Change::Selection, Change::Picture, Change::Hint})
        Changed(what);
}

void FltkPeer::Changed(Change what) {
    if (!widget_) return;
    if (toolkit_.following && (what == Change::Text || what == Change::Selection || what == Change::Lines)) return;
    switch (what) {
        case Change::Bounds: return Place();
        case Change::Visible: return control_.Visible() ? widget_->show() : widget_->hide();
        case Change::Enabled: return control_.Enabled() ? widget_->activate() : widget_->deactivate();
        case Change::Font: return ShowFont();
        case Change::Text: return ShowText();
        case Change::Focus: return;
        case Change::Hint: return ShowHint();
        default: return ShowDetail(what);
    }
}

void FltkPeer::Repaint() {
    if (!widget_) return;
    widget_->redraw();
    Fl::flush();
}

TRect FltkPeer::Placement() const {
    const GroupHost* host = HostOf(control_);
    const TRect origin = host ? host->ClientOrigin() : TRect{};
    const TRect& bounds = control_.BoundsRect();
    return {origin.Left + bounds.Left, origin.Top + bounds.Top, bounds.Width, bounds.Height};
}

void FltkPeer::ShowFont() {
    widget_->labelfont(toolkit_.fonts.Face(control_.Font()));
    widget_->labelsize(FontTable::Size(control_.Font()));
    widget_->labelcolor(ToFltkColor(control_.Font().Color, FL_FOREGROUND_COLOR));
    widget_->redraw();
}

void FltkPeer::ShowHint() {
    if (control_.ShowHint() && !control_.Hint().empty()) widget_->copy_tooltip(ToFltk(GetShortHint(control_.Hint())).c_str());
    else widget_->tooltip(nullptr);
}

// The old and the new place are painted again: a widget without a box of its own leaves its old
// picture behind otherwise.
void FltkPeer::Place() {
    const TRect to = Placement();
    Fl_Window* window = widget_->window();
    if (window) window->damage(FL_DAMAGE_ALL, widget_->x(), widget_->y(), widget_->w(), widget_->h());
    widget_->resize(to.Left, to.Top, to.Width, to.Height);
    if (window) window->damage(FL_DAMAGE_ALL, to.Left, to.Top, to.Width, to.Height);
    widget_->redraw();
}

}  // namespace ui::fltk
