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

// The system's text for a file that is not there. Windows documents "The system cannot find the
// file specified." for ERROR_FILE_NOT_FOUND; wine's own table says "File not found.".
inline const char* FileNotFoundText() {
    return UnderWine() ? "File not found." : "The system cannot find the file specified.";
}

// The same for a folder on the way that is not there (ERROR_PATH_NOT_FOUND).
inline const char* PathNotFoundText() {
    return UnderWine() ? "Path not found." : "The system cannot find the path specified.";
}

// The same for a file that may not be opened or made (ERROR_ACCESS_DENIED).
inline const char* AccessDeniedText() { return UnderWine() ? "Access denied." : "Access is denied."; }

// The same for an elevation prompt the user refused (ERROR_CANCELLED).
inline const char* CanceledByUserText() {
    return UnderWine() ? "Operation canceled by user." : "The operation was canceled by the user.";
}

// The same for a file another program holds open without sharing (ERROR_SHARING_VIOLATION).
inline const char* SharingViolationText() {
    return UnderWine() ? "Sharing violation."
                       : "The process cannot access the file because it is being used by another process.";
}
