#pragma once
// The reporter's message boxes, on the dialog library's message box: an error icon, the lines of
// the message and one "OK" button.
#include <vector>

#include "base/ustring.h"

// An empty caption gives the error box's standard title, "Error".
void ShowErrorBox(UStringView caption, const std::vector<UString>& lines);
