#pragma once
// The Windows headers for the backend, with the common controls and dialogs, the conversions of
// the system's UTF-16 texts to the wide strings of the calls, and the module the windows belong to.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

// The framework's colours have an RGB of their own (ui/types.h), the same packing as the macro.
#undef RGB

#include <string>

#include "base/ustring.h"

namespace ui::win32 {

inline std::wstring Wide(UStringView text) { return std::wstring(text.begin(), text.end()); }
inline UString FromWide(const wchar_t* text, std::size_t length) {
    return UString(reinterpret_cast<const char16_t*>(text), length);
}

// A window's whole text.
UString WindowText(HWND window);

// The module's instance, which registers and owns the window classes.
HINSTANCE Instance();

}  // namespace ui::win32
