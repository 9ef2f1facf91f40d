/*
 * Decides which button a key press goes to: RoleButton searches the control tree, and
 * PressButtonForKey applies the Enter and Escape rules and clicks.
 */
#include "ui/role_button.h"

#include "ui/form.h"
#include "ui/stdctrls.h"

namespace ui {

TButton* RoleButton(const TWinControl& parent, bool isDefault) {
    for (TControl* control : parent.Controls()) {
        auto* button = dynamic_cast<TButton*>(control);
        // A button that fails the test is still searched into below, as a TWinControl.
        if (button && (isDefault ? button->Default : button->Cancel) && button->Showing() && button->Enabled())
            return button;
        // A container's nested buttons are searched before its later siblings.
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            if (TButton* found = RoleButton(*inner, isDefault)) return found;
    }
    return nullptr;
}

bool PressButtonForKey(TForm& form, bool enter) {
    TWinControl* active = form.ActiveControl();
    // Enter in a memo returns false without a press, which leaves the key to the memo.
    if (enter && dynamic_cast<TMemo*>(active)) return false;
    auto* focused = dynamic_cast<TButton*>(active);
    // Escape ignores the focus; Enter prefers a focused button even when it is not the default
    // one.
    TButton* target = enter && focused ? focused : RoleButton(form, enter);
    if (!target) return false;
    target->Click();
    return true;
}

}  // namespace ui
