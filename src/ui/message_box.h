#pragma once
// The system's plain message box: the application's title, a text and one OK button.
#include "base/ustring.h"

namespace ui {

// Shows the box modally until the user closes it.
void ShowMessage(UStringView text);

}  // namespace ui
