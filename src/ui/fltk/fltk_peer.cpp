#include "ui/fltk/fltk_peer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace ui::fltk {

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
                        Change::Position, Change::Items, Change::Selection, Change::Picture})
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
    widget_->redraw();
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
