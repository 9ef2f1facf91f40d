#pragma once
// The common part of the peers that render controls as native child windows: place, visibility,
// enabled state, font, text and hint, taken from the control whenever it changes; and the way
// back from a window to its peer, for the notifications the window sends.
#include <memory>

#include "ui/control.h"
#include "ui/widget_peer.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/tooltip.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

// The peer of a control that holds others: forms and panels.
class HostPeer {
public:
    virtual ~HostPeer() = default;
    // The window the children's windows go into; their bounds are relative to its client area.
    virtual HWND ClientWindow() const = 0;
};

// The window a control's window goes into; null when its parent has none yet.
HWND HostWindowOf(const TControl& control);

struct WindowKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle = 0;
};

class Win32Peer : public WidgetPeer {
public:
    Win32Peer(TControl& control, Toolkit& toolkit, const WindowKind& kind);
    ~Win32Peer() override;
    Win32Peer(const Win32Peer&) = delete;
    Win32Peer& operator=(const Win32Peer&) = delete;

    void Repaint() override;

    HWND Window() const { return window_; }
    // A WM_COMMAND notification of the window (BN_CLICKED, EN_CHANGE, ...).
    virtual void Command(WORD) {}

    PictureStore& Pictures() const { return toolkit_.pictures; }

    // The peer that made the window; null for windows of no control.
    static Win32Peer* FromWindow(HWND window);

protected:
    Toolkit& Kit() const { return toolkit_; }
    virtual TRect Placement() const;
    bool HasWidget() const override { return window_ != nullptr; }
    void ShowBounds() override;
    void ShowVisible() override;
    void ShowEnabled() override;
    void ShowText() override;
    void ShowFont() override;
    void ShowHint() override;

private:
    Toolkit& toolkit_;
    std::unique_ptr<Tooltip> tooltip_;
    HWND window_;
};

// The control of that kind whose window this is; null for any other window.
template <class Control>
Control* ControlOfWindow(HWND window) {
    auto* peer = Win32Peer::FromWindow(window);
    return peer ? dynamic_cast<Control*>(&peer->Control()) : nullptr;
}

}  // namespace ui::win32
