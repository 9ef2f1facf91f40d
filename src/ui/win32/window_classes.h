#pragma once
// The backend's own window classes: forms, panels with a bevel and a caption, pictures. Registered
// once, when the widget set is made.
#include "ui/win32/win32_api.h"

namespace ui::win32 {

inline constexpr const wchar_t* FormClass = L"VorlForm";
inline constexpr const wchar_t* PanelClass = L"VorlPanel";
inline constexpr const wchar_t* PictureClass = L"VorlPicture";

// The window procedures, each living with the peer of its class.
LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterWindowClasses();

// A child's notification (WM_COMMAND from a control) handed to the peer of the control that sent
// it, through the one catch point for handlers: no exception may cross the system's frames.
bool RouteCommand(WPARAM wParam, LPARAM lParam);

}  // namespace ui::win32
