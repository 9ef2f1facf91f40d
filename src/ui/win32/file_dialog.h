#pragma once
// The system's common dialogs for choosing a file to open or a name to save under.
#include "ui/dialogs.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

// Shows the dialog modally over owner; true when the user chose a file.
bool RunFileDialog(TFileDialog& dialog, HWND owner);

// "description|pattern|..." as the common dialogs take it: NUL-separated, two NULs at the end.
std::wstring CommonDialogFilter(UStringView filter);

}  // namespace ui::win32
