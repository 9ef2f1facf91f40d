#pragma once
// The program's pictures, compiled in from res/pictures as XPM data, by the names controls and
// forms hold: the application icon, the component logos, the system's four message icons and the
// images of the standard button kinds (each a strip of two: normal, then disabled).
#include "base/ustring.h"

namespace ui {

// The XPM data of a picture; null for an unknown name. Names compare exactly.
const char* const* PictureData(UStringView name);

}  // namespace ui
