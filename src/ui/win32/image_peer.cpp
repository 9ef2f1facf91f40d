#include "ui/extctrls.h"
#include "ui/win32/colors.h"
#include "ui/win32/win32_peer.h"
#include "ui/win32/window_classes.h"

namespace ui::win32 {

namespace {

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

// Pictures: a window of the backend's own class, which paints the picture at its top left, over
// what lies beneath it where the picture is transparent, and takes the mouse for the picture's
// clicks.
class ImagePeer : public Win32Peer {
public:
    ImagePeer(TImage& image, Toolkit& toolkit) : Win32Peer(image, toolkit, {PictureClass, 0}) {}

protected:
    void ShowDetail(Change what) override {
        if (what == Change::Picture) ::InvalidateRect(Window(), nullptr, TRUE);
    }
};

}  // namespace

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

std::unique_ptr<ControlPeer> Toolkit::Image(TImage& image) { return std::make_unique<ImagePeer>(image, *this); }

}  // namespace ui::win32
