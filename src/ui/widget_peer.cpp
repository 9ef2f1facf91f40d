#include "ui/widget_peer.h"

namespace ui {

// The text, selection and lines a user's input gave the control are on the widget already.
void WidgetPeer::Changed(Change what) {
    if (!HasWidget()) return;
    if (following_.Active() && (what == Change::Text || what == Change::Selection || what == Change::Lines)) return;
    switch (what) {
        case Change::Bounds: return ShowBounds();
        case Change::Visible: return ShowVisible();
        case Change::Enabled: return ShowEnabled();
        case Change::Font: return ShowFont();
        case Change::Text: return ShowText();
        case Change::Hint: return ShowHint();
        case Change::Focus: return;  // the form's peer moves the focus
        default: return ShowDetail(what);
    }
}

}  // namespace ui
