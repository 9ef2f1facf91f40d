/*
 * The application's widget set shows the dialog and reports whether a file was chosen.
 */
#include "ui/dialogs.h"

#include "ui/application.h"

namespace ui {

bool TFileDialog::Execute() { return Application().Widgets().ExecuteFileDialog(*this); }

}  // namespace ui
