#pragma once
// The pictures of the dialogs: the system's four message icons and the images of the standard
// button kinds (each a strip of two: normal, then disabled).
#include "base/ustring.h"

namespace ui::fltk {

// The XPM data of a dialog picture; null for another name.
const char* const* DialogPictureData(UStringView name);

}  // namespace ui::fltk
