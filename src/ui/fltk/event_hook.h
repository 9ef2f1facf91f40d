#pragma once
// Every event FLTK dispatches passes here first, so that a form sees the keys it handles before
// the focused widget does, and learns afterwards where the focus and the mouse went.
#include <FL/Fl_Window.H>

namespace ui::fltk {

int DispatchEvent(int event, Fl_Window* window);

}  // namespace ui::fltk
