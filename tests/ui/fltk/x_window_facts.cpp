/*
 * Asks the X server, through FLTK's display connection, for a window's screen position, size and
 * window manager size hints, so the tests compare against what a window manager would see.
 */
#include "ui/fltk/x_window_facts.h"

#include <FL/x.H>

namespace vorl_test {

XGeometry GeometryOf(Fl_Window& window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(fl_display, fl_xid(&window), &attributes);
    XGeometry geometry;
    Window child = 0;
    // Translating the corner 0,0 to the root window gives the place on the screen, which the
    // attributes' x and y, counted from the parent, do not.
    XTranslateCoordinates(fl_display, fl_xid(&window), RootWindow(fl_display, fl_screen), 0, 0, &geometry.x,
                          &geometry.y, &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

bool SizeRangeOf(Fl_Window& window, XSizeRange& range) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(fl_display, fl_xid(&window), &hints, &supplied)) return false;
    if (hints.flags & PMinSize) {
        range.minWidth = hints.min_width;
        range.minHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        range.maxWidth = hints.max_width;
        range.maxHeight = hints.max_height;
    }
    return true;
}

}  // namespace vorl_test
