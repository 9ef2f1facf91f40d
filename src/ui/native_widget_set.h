#pragma once
// The widget set of the real-window backend the program is linked with: FLTK on Linux, native
// controls on Windows. Each backend defines the function once; the entry and the tests include
// only this header, so adding a backend touches neither.
#include <memory>

#include "ui/widget_set.h"

namespace ui {

// Opens the display or registers the window classes, loads the window font and sets the look of
// the windows. Raises an Exception when there is no display to show windows on.
std::unique_ptr<WidgetSet> CreateNativeWidgetSet();

}  // namespace ui
