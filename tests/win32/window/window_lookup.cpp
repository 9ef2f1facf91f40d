#include "window_lookup.h"

namespace {

struct Wanted {
    const wchar_t* className;
    const std::wstring& text;
    HWND found = nullptr;
};

BOOL CALLBACK Match(HWND child, LPARAM data) {
    auto& wanted = *reinterpret_cast<Wanted*>(data);
    if (ClassOf(child) != wanted.className || TextOf(child) != wanted.text) return TRUE;
    wanted.found = child;
    return FALSE;
}

}  // namespace

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text) {
    Wanted wanted{className, text};
    EnumChildWindows(parent, Match, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

HWND FindChildAt(HWND parent, const wchar_t* className, int left, int top) {
    for (HWND child = FindWindowExW(parent, nullptr, className, nullptr); child;
         child = FindWindowExW(parent, child, className, nullptr)) {
        const RECT place = PlaceInParent(child);
        if (place.left == left && place.top == top) return child;
    }
    return nullptr;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

RECT PlaceInParent(HWND child) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

POINT CentreOnScreen(HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

COLORREF TextColourOf(HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}
