#pragma once
// The buttons that keys press on a form: Enter the default one, Escape the cancel one.
namespace ui {

class TButton;
class TForm;
class TWinControl;

// The first showing, enabled button with that role among parent's controls, depth first; null
// when there is none.
TButton* RoleButton(const TWinControl& parent, bool isDefault);

// Enter (enter true) presses the focused button, else the default one; in a memo it starts a new
// line instead. Escape presses the cancel button. False when no button took the key.
bool PressButtonForKey(TForm& form, bool enter);

}  // namespace ui
