#include "ui/extctrls.h"
#include "ui/win32/colors.h"
#include "ui/win32/win32_peer.h"
#include "ui/win32/window_classes.h"

namespace ui::win32 {

namespace {

UINT EdgeOf(TBevelCut cut) {
    switch (cut) {
        case TBevelCut::bvLowered: return BDR_SUNKENOUTER;
        case TBevelCut::bvRaised: return BDR_RAISEDINNER;
        case TBevelCut::bvNone: break;
    }
    return 0;
}

void PaintPanel(HWND window, HDC dc, const TPanel& panel) {
    RECT client;
    ::GetClientRect(window, &client);
    ::SetDCBrushColor(dc, SystemColor(panel.Color));
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    if (const UINT edge = EdgeOf(panel.BevelOuter)) ::DrawEdge(dc, &client, edge, BF_RECT);
    // The inner bevel lies one pixel inside the outer one.
    if (const UINT edge = EdgeOf(panel.BevelInner)) {
        RECT inner = client;
        if (panel.BevelOuter != TBevelCut::bvNone) ::InflateRect(&inner, -1, -1);
        ::DrawEdge(dc, &inner, edge, BF_RECT);
    }
    if (panel.Text().empty()) return;
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, SystemColor(panel.Font().Color));
    const std::wstring caption = Wide(panel.Text());
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

// Panels: a window of the backend's own class, which paints the panel's colour, bevels and
// caption and holds the windows of its controls, whose notifications it passes on to the form.
class PanelPeer : public Win32Peer, public HostPeer {
public:
    PanelPeer(TPanel& panel, Toolkit& toolkit)
        : Win32Peer(panel, toolkit, {PanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT}) {}
    HWND ClientWindow() const override { return Window(); }
};

}  // namespace

// Panels hold controls: their notifications go on to the form, which routes them.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wParam, lParam);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            if (auto* panel = ControlOfWindow<TPanel>(window)) PaintPanel(window, dc, *panel);
            ::EndPaint(window, &paint);
            return 0;
        }
        default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

std::unique_ptr<ControlPeer> Toolkit::Panel(TPanel& panel) { return std::make_unique<PanelPeer>(panel, *this); }

}  // namespace ui::win32
