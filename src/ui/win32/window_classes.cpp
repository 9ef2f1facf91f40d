/*
 * Registers the backend's three window classes, which share an arrow cursor, a button-face
 * background and double-click messages. It also hands each child control's WM_COMMAND notification
 * to the peer that owns the sending window.
 */
#include "ui/win32/window_classes.h"

#include "ui/dispatch.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

void Register(const wchar_t* name, WNDPROC procedure, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hIcon = icon;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour is given as a class brush by its index plus one.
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
    // False when the sender is no peer's window, which leaves the message to the caller.
    if (!peer) return false;
    // The high word of wParam is the notification code, such as BN_CLICKED.
    Dispatch([&] { peer->Command(HIWORD(wParam)); });
    return true;
}

}  // namespace ui::win32
