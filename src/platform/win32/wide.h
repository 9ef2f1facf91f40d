#pragma once
// The system's UTF-16 texts as the wide strings of the Windows calls, which are UTF-16 too.
#include "platform/win32/windows_api.h"

#include <string>

#include "base/ustring.h"

namespace platform::win32 {

// A NUL-terminated copy for a call; a view need not end in a NUL.
inline std::wstring Wide(UStringView text) { return std::wstring(text.begin(), text.end()); }

inline UString FromWide(const wchar_t* text, std::size_t length) {
    return UString(reinterpret_cast<const char16_t*>(text), length);
}

inline UString FromWide(const wchar_t* text) { return FromWide(text, text ? wcslen(text) : 0); }

// Owns a kernel handle and closes it on every path.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~UniqueHandle() {
        if (*this) ::CloseHandle(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            if (*this) ::CloseHandle(handle_);
            handle_ = other.Release();
        }
        return *this;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Release() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE handle_;
};

}  // namespace platform::win32
