#pragma once
// The real-window backend: every form becomes an FLTK window with a widget per control.
#include <memory>

#include "ui/widget_set.h"

namespace ui {

// Opens the display, registers the window font and sets the look of the windows. Raises an
// Exception when there is no display to open.
std::unique_ptr<WidgetSet> CreateFltkWidgetSet();

}  // namespace ui
