#pragma once
// Marks the FLTK widgets that render a control, so that input found on a widget (a focus change,
// the mouse over it) leads back to the control.
#include <utility>

#include <FL/Fl_Widget.H>

#include "ui/control.h"

namespace ui::fltk {

class ControlTag {
public:
    explicit ControlTag(TControl& control) : control_(control) {}
    virtual ~ControlTag() = default;
    TControl& Control() const { return control_; }

private:
    TControl& control_;
};

template <class Widget>
class Tagged : public Widget, public ControlTag {
public:
    template <class... Args>
    explicit Tagged(TControl& control, Args&&... args) : Widget(std::forward<Args>(args)...), ControlTag(control) {}
};

// The control a widget renders; null for FLTK's own parts (scroll bars, the menu bar).
inline TControl* ControlOf(Fl_Widget* widget) {
    auto* tag = dynamic_cast<ControlTag*>(widget);
    return tag ? &tag->Control() : nullptr;
}

}  // namespace ui::fltk
