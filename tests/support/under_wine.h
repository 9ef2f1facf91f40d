#pragma once
// Whether the test program runs under wine rather than on Windows or Linux: for the few places
// where wine is known to behave unlike Windows, which the tests then name.
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

inline bool UnderWine() {
#ifdef _WIN32
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
