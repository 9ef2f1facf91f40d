#pragma once
// A control's hint shown as the system's tooltip beside it while the mouse rests on it.
#include "base/ustring.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

class Tooltip {
public:
    explicit Tooltip(HWND control) : control_(control) {}
    ~Tooltip();
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // An empty text takes the tooltip away.
    void Show(UStringView text);

private:
    HWND control_;
    HWND tip_ = nullptr;
    bool added_ = false;
};

}  // namespace ui::win32
