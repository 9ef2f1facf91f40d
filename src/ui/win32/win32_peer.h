#pragma once
// The common part of the peers that render controls as native child windows: place, visibility,
// enabled state, font and text, taken from the control whenever it changes; and the way back from
// a window to its peer, for the notifications the window sends.
#include <memory>

#include "ui/control.h"
#include "ui/win32/backend.h"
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

class Win32Peer : public ControlPeer {
public:
    Win32Peer(TControl& control, Backend& backend, const WindowKind& kind);
    ~Win32Peer() override;
    Win32Peer(const Win32Peer&) = delete;
    Win32Peer& operator=(const Win32Peer&) = delete;

    void Changed(Change what) override;
    void Repaint() override;
    // Applies the control's whole state, once the peer is in place.
    void ShowAll();

    HWND Window() const { return window_; }
    TControl& Control() const { return control_; }
    // A WM_COMMAND notification of the window (BN_CLICKED, EN_CHANGE, ...).
    virtual void Command(WORD) {}

    PictureStore& Pictures() const { return backend_.pictures; }

    // The peer that made the window; null for windows of no control.
    static Win32Peer* FromWindow(HWND window);

protected:
    Backend& Kit() const { return backend_; }
    virtual TRect Placement() const;
    virtual void ShowText();
    virtual void ShowFont();
    // The hint as a tooltip, when the control asks for one.
    void ShowHint();
    // The changes that only some controls have: lines, position, items, selection, picture.
    virtual void ShowDetail(Change) {}

private:
    TControl& control_;
    Backend& backend_;
    std::unique_ptr<Tooltip> tooltip_;
    HWND window_;
};

}  // namespace ui::win32
