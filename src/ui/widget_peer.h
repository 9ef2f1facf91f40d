#pragma once
// The common part of the peers that render a control as one widget of a toolkit: which part of the
// widget each change of the control goes to, and that a change which only takes over the user's
// own input on the widget is not shown back to it.
#include "ui/control.h"
#include "ui/following.h"
#include "ui/peer.h"

namespace ui {

class WidgetPeer : public ControlPeer {
public:
    WidgetPeer(TControl& control, const Following& following) : control_(control), following_(following) {}

    void Changed(Change what) final;
    TControl& Control() const { return control_; }

protected:
    // False once the toolkit has destroyed the widget, with its window, before the peer.
    virtual bool HasWidget() const = 0;
    virtual void ShowBounds() = 0;
    virtual void ShowVisible() = 0;
    virtual void ShowEnabled() = 0;
    virtual void ShowFont() = 0;
    virtual void ShowText() = 0;
    // The hint as a tooltip, for a control that shows its hint.
    virtual void ShowHint() = 0;
    // The changes that only some controls have: lines, position, items, selection, picture.
    virtual void ShowDetail(Change) {}

private:
    TControl& control_;
    const Following& following_;
};

}  // namespace ui
