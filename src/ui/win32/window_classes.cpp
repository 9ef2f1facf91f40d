#include "ui/win32/window_classes.h"

#include "ui/dispatch.h"
#include "ui/extctrls.h"
#include "ui/win32/backend.h"
#include "ui/win32/colors.h"
#include "ui/win32/win32_peer.h"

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

// A picture at a place of the device context: opaque, or over what is already there where it is
// transparent.
void DrawPicture(HDC dc, POINT at, Win32Peer& peer, const TImage& image) {
    if (image.Transparent) {
        if (HICON icon = peer.Pictures().Icon(image.Picture())) ::DrawIconEx(dc, at.x, at.y, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    HBITMAP bitmap = peer.Pictures().Find(image.Picture());
    if (!bitmap) return;
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

// Where a transparent picture is clear, what lies beneath it shows: its parent's colour and the
// pictures under it, lowest first, each where it lies relative to this one.
void PaintBeneath(HWND window, HDC dc, const TImage& image) {
    RECT client;
    ::GetClientRect(window, &client);
    const auto* panel = dynamic_cast<const TPanel*>(image.Parent());
    ::SetDCBrushColor(dc, SystemColor(panel ? panel->Color : clBtnFace));
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    for (HWND below = ::GetWindow(window, GW_HWNDLAST); below && below != window; below = ::GetWindow(below, GW_HWNDPREV)) {
        auto* peer = Win32Peer::FromWindow(below);
        auto* picture = peer ? dynamic_cast<const TImage*>(&peer->Control()) : nullptr;
        if (!picture || !::IsWindowVisible(below)) continue;
        POINT at{0, 0};
        ::MapWindowPoints(below, window, &at, 1);
        DrawPicture(dc, at, *peer, *picture);
    }
}

void PaintPicture(HWND window, HDC dc, const TImage& image) {
    auto* peer = Win32Peer::FromWindow(window);
    if (!peer) return;
    if (image.Transparent) PaintBeneath(window, dc, image);
    DrawPicture(dc, {0, 0}, *peer, image);
}

template <class Control>
Control* ControlOfWindow(HWND window) {
    auto* peer = Win32Peer::FromWindow(window);
    return peer ? dynamic_cast<Control*>(&peer->Control()) : nullptr;
}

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

LRESULT CALLBACK PictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP) {
        if (auto* image = ControlOfWindow<TImage>(window)) image->Click();
        return 0;
    }
    // A transparent picture paints what lies beneath it itself.
    if (message == WM_ERASEBKGND) {
        auto* image = ControlOfWindow<TImage>(window);
        if (image && image->Transparent) return 1;
    }
    if (message != WM_PAINT) return ::DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    if (auto* image = ControlOfWindow<TImage>(window)) PaintPicture(window, dc, *image);
    ::EndPaint(window, &paint);
    return 0;
}

void Register(const wchar_t* name, WNDPROC procedure, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hIcon = icon;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    ::RegisterClassExW(&windowClass);
}

}  // namespace

void RegisterWindowClasses() {
    // The program's icon resource, as Windows shows it for the file too.
    HICON icon = ::LoadIconW(Instance(), L"MAINICON");
    Register(FormClass, FormWindowProc, icon);
    Register(PanelClass, PanelWindowProc, nullptr);
    Register(PictureClass, PictureWindowProc, nullptr);
}

bool RouteCommand(WPARAM wParam, LPARAM lParam) {
    Win32Peer* peer = Win32Peer::FromWindow(reinterpret_cast<HWND>(lParam));
    if (!peer) return false;
    Dispatch([&] { peer->Command(HIWORD(wParam)); });
    return true;
}

}  // namespace ui::win32
