#pragma once
// What the X server knows of a window, asked without Xlib's macros reaching the tests.
#include <FL/Fl_Window.H>

namespace vorl_test {

struct XGeometry {
    int x = 0, y = 0, width = 0, height = 0;  // x, y on the screen
};
XGeometry GeometryOf(Fl_Window& window);

struct XSizeRange {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;  // max 0: none
};
// The window manager's size hints; false when the window has none.
bool SizeRangeOf(Fl_Window& window, XSizeRange& range);

}  // namespace vorl_test
