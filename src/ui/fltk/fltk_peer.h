#pragma once
// The common part of the peers that render controls as FLTK widgets: place, visibility, enabled
// state, font and hint, taken from the control whenever it changes.
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "ui/control.h"
#include "ui/fltk/toolkit.h"
#include "ui/widget_peer.h"

namespace ui::fltk {

// The peer of a control that holds others: forms and panels.
class GroupHost {
public:
    virtual ~GroupHost() = default;
    virtual Fl_Group* Group() = 0;
    // Where the control's client area starts, in the coordinates of its window.
    virtual TRect ClientOrigin() const = 0;
};

// The host that a control's widget goes into; null when its parent has none.
GroupHost* HostOf(const TControl& control);

class FltkPeer : public WidgetPeer {
public:
    // The widget goes into the parent's group, which then owns it.
    FltkPeer(TControl& control, Toolkit& toolkit, Fl_Widget* widget);
    ~FltkPeer() override;
    FltkPeer(const FltkPeer&) = delete;
    FltkPeer& operator=(const FltkPeer&) = delete;

    void Repaint() override;

    Fl_Widget* Widget() const { return widget_; }
    // Takes into the control what the user changed on the widget besides its text: the selection
    // a click into an edit box leaves.
    virtual void FollowWidget() {}

protected:
    Toolkit& Kit() const { return toolkit_; }
    // The widget's rectangle in its window.
    virtual TRect Placement() const;
    bool HasWidget() const override { return widget_ != nullptr; }
    void ShowBounds() override;
    void ShowVisible() override;
    void ShowEnabled() override;
    void ShowText() override {}
    void ShowFont() override;
    void ShowHint() override;

private:
    Toolkit& toolkit_;
    Fl_Widget* widget_;  // FLTK clears it when the window, and with it the widget, goes first
};

// The system's 0x00BBGGRR colour in FLTK's terms; a system colour (top bit set) gives the fallback.
Fl_Color ToFltkColor(TColor color, Fl_Color fallback);

// A click on a widget that FLTK itself gives no meaning (a picture, a text): pressed and released
// over it, it is the control's click. True when the event was taken.
bool HandleClick(Fl_Widget& widget, TControl& control, int event);

// A new widget that no open group takes over: it goes where its peer puts it.
template <class Widget, class... Args>
Widget* MakeWidget(Args&&... args) {
    Fl_Group::current(nullptr);
    return new Widget(std::forward<Args>(args)...);
}

}  // namespace ui::fltk
