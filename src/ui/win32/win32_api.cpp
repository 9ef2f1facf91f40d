/*
 * Reads a window's text into a UString, and gives the module handle that windows and window
 * classes are created with.
 */
#include "ui/win32/win32_api.h"

#include <algorithm>

namespace ui::win32 {

UString WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(window, text.data(), length + 1);
    // GetWindowTextW returns 0 when it fails, and clamping to zero means a failed read gives an
    // empty text.
    return FromWide(text.data(), static_cast<std::size_t>(std::max(got, 0)));
}

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

}  // namespace ui::win32
