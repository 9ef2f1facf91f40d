#pragma once
// The file-open and file-save dialogs.
#include "ui/dialogs.h"

namespace ui::fltk {

// Modal; true, with the dialog's FileName set, when the user chose a file.
bool RunFileDialog(TFileDialog& dialog);

}  // namespace ui::fltk
