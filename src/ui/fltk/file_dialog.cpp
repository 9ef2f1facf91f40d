/*
 * Runs the system's open or save dialog through FLTK's native chooser: the dialog's title, filter
 * and preset name go in, and only a chosen file's name comes back into the dialog.
 */
#include "ui/fltk/file_dialog.h"

#include <FL/Fl_Native_File_Chooser.H>

#include "ui/fltk/file_filter.h"
#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

bool RunFileDialog(TFileDialog& dialog) {
    const bool open = dialog.DialogKind() == TFileDialog::Kind::Open;
    Fl_Native_File_Chooser chooser(open ? Fl_Native_File_Chooser::BROWSE_FILE : Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    // An empty title gets the plain title for its kind.
    const std::string title = dialog.Title.empty() ? (open ? "Open" : "Save As") : ToFltk(dialog.Title);
    chooser.title(title.c_str());
    const std::string filter = ToFltkFilter(dialog.Filter);
    if (!filter.empty()) chooser.filter(filter.c_str());
    const std::string preset = ToFltk(dialog.FileName);
    if (!preset.empty()) chooser.preset_file(preset.c_str());
    // Only a save asks before it overwrites a file that exists.
    if (!open) chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
    // 0: chosen; 1: cancelled; -1: the dialog failed, which the user sees as nothing chosen.
    if (chooser.show() != 0 || !chooser.filename()) return false;
    dialog.FileName = FromFltk(chooser.filename());
    return true;
}

}  // namespace ui::fltk
