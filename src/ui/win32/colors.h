#pragma once
// The framework's colours as the system's: the top bit set names one of the system's own colours
// (its index in the low byte), the rest are 0x00BBGGRR already.
#include "ui/types.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

inline COLORREF SystemColor(TColor color) {
    return color & 0x80000000u ? ::GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

}  // namespace ui::win32
