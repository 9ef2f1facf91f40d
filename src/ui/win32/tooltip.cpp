#include "ui/win32/tooltip.h"

#include <string>

namespace ui::win32 {

Tooltip::~Tooltip() {
    if (tip_) ::DestroyWindow(tip_);
}

// The tool is the control's own window, watched by subclassing it, so no mouse message has to be
// relayed; the text is copied by the tooltip when the tool is added or updated.
void Tooltip::Show(UStringView text) {
    std::wstring wide = Wide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(control_);
    tool.uId = reinterpret_cast<UINT_PTR>(control_);
    tool.lpszText = wide.data();
    if (text.empty()) {
        if (added_) ::SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        added_ = false;
        return;
    }
    if (!tip_) {
        tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 ::GetAncestor(control_, GA_ROOT), nullptr, Instance(), nullptr);
        if (!tip_) return;
    }
    if (added_) {
        ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
        added_ = ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    }
}

}  // namespace ui::win32
