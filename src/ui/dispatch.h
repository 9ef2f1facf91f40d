#pragma once
// The one place through which every event handler runs: whatever escapes a handler goes to the
// application's exception hook, and the program goes on.
#include <functional>

namespace ui {

void Dispatch(const std::function<void()>& handler);

}  // namespace ui
