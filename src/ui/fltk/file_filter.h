#pragma once
// The system's file-dialog filter ("Text files (*.txt)|*.txt|All Files (*.*)|*.*") in FLTK's
// form ("Text files (*.txt)\t*.txt\nAll Files (*.*)\t*").
#include <string>

#include "base/ustring.h"

namespace ui::fltk {

std::string ToFltkFilter(UStringView filter);

}  // namespace ui::fltk
