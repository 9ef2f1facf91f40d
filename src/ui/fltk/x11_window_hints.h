#pragma once
// What FLTK 1.3 cannot ask of the window manager itself: a tool window's small frame and staying
// above the other windows. A manager that ignores them (or none at all) leaves a normal window.
#include <FL/Fl_Window.H>

namespace ui::fltk {

// Both need the window shown, that is, with its X window made.
void MarkAsToolWindow(Fl_Window& window);
void KeepAbove(Fl_Window& window);

}  // namespace ui::fltk
