#pragma once
// What the real-window tests ask the system about the windows on the screen: texts, classes, the
// child window that shows a text, fonts, a child's place in its parent's client area.
#include <string>

#include "platform/win32/windows_api.h"

std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// The first child window, at any depth, of that class showing exactly that text; null if none.
HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text);
// The first child window, one level down, of that class whose corner lies there in the parent's
// client area; null if none.
HWND FindChildAt(HWND parent, const wchar_t* className, int left, int top);
// The font the control draws its text with, as it answers WM_GETFONT.
LOGFONTW FontOf(HWND control);
// The window's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND child);
// The centre of a window on the screen.
POINT CentreOnScreen(HWND window);
// The colour a static text is drawn in, as its parent answers the system before painting it.
COLORREF TextColourOf(HWND control);
