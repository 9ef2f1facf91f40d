/*
 * Connects a control to the FLTK widget that draws it. The constructor puts the widget into the
 * group of the parent's host, and each Show method copies one property from the control onto the
 * widget. The destructor takes the widget out of its group and deletes it. FLTK watches the widget
 * pointer and may clear it, which HasWidget and Repaint check for.
 */
#include "ui/fltk/fltk_peer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

Fl_Color ToFltkColor(TColor color, Fl_Color fallback) {
    if (color & 0x80000000u) return fallback;
    // The low byte is red: 0x000080FF gives red 0xFF, green 0x80, blue 0x00.
    return fl_rgb_color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool HandleClick(Fl_Widget& widget, TControl& control, int event) {
    if (!control.OnClick) return false;
    // Taking the left press makes FLTK send the release to this widget; other buttons are not
    // taken.
    if (event == FL_PUSH) return Fl::event_button() == FL_LEFT_MOUSE;
    if (event != FL_RELEASE || Fl::event_button() != FL_LEFT_MOUSE) return false;
    // A release outside the widget is still taken, but it makes no click.
    if (Fl::event_inside(&widget)) control.Click();
    return true;
}

GroupHost* HostOf(const TControl& control) {
    const TWinControl* parent = control.Parent();
    return parent ? dynamic_cast<GroupHost*>(parent->Peer()) : nullptr;
}

FltkPeer::FltkPeer(TControl& control, Toolkit& toolkit, Fl_Widget* widget)
    : WidgetPeer(control, toolkit.following), toolkit_(toolkit), widget_(widget) {
    Fl::watch_widget_pointer(widget_);
    GroupHost* host = HostOf(control);
    // With no host or no group, the widget goes into no group.
    if (Fl_Group* group = host ? host->Group() : nullptr) group->add(widget_);
}

FltkPeer::~FltkPeer() {
    if (widget_) {
        if (Fl_Group* parent = widget_->parent()) {
            parent->redraw();
            parent->remove(widget_);
        }
        // Cleared first, so that no callback reaches this peer while the widget waits to be
        // deleted.
        widget_->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
        Fl::delete_widget(widget_);  // later: it may be the widget whose event destroys it
    }
    Fl::release_widget_pointer(widget_);
}

void FltkPeer::ShowVisible() {
    if (Control().Visible()) widget_->show();
    else widget_->hide();
}

void FltkPeer::ShowEnabled() {
    if (Control().Enabled()) widget_->activate();
    else widget_->deactivate();
}

void FltkPeer::Repaint() {
    if (!widget_) return;
    widget_->redraw();
    // Draws at once rather than on the next turn of the loop.
    Fl::flush();
}

TRect FltkPeer::Placement() const {
    const GroupHost* host = HostOf(Control());
    // Bounds are relative to the parent's client area: with an origin at top 20, a control at top
    // 5 lands at 25 in the window.
    const TRect origin = host ? host->ClientOrigin() : TRect{};
    const TRect& bounds = Control().BoundsRect();
    return {origin.Left + bounds.Left, origin.Top + bounds.Top, bounds.Width, bounds.Height};
}

void FltkPeer::ShowFont() {
    const TFont& font = Control().Font();
    widget_->labelfont(toolkit_.fonts.Face(font));
    widget_->labelsize(FontTable::Size(font));
    widget_->labelcolor(ToFltkColor(font.Color, FL_FOREGROUND_COLOR));
    widget_->redraw();
}

void FltkPeer::ShowHint() {
    const TControl& control = Control();
    // copy_tooltip keeps its own copy, since the converted string dies at the end of the
    // statement.
    if (control.ShowHint() && !control.Hint().empty()) widget_->copy_tooltip(ToFltk(GetShortHint(control.Hint())).c_str());
    else widget_->tooltip(nullptr);
}

// The old and the new place are painted again: a widget without a box of its own leaves its old
// picture behind otherwise.
void FltkPeer::ShowBounds() {
    const TRect to = Placement();
    Fl_Window* window = widget_->window();
    if (window) window->damage(FL_DAMAGE_ALL, widget_->x(), widget_->y(), widget_->w(), widget_->h());
    widget_->resize(to.Left, to.Top, to.Width, to.Height);
    if (window) window->damage(FL_DAMAGE_ALL, to.Left, to.Top, to.Width, to.Height);
    widget_->redraw();
}

}  // namespace ui::fltk
