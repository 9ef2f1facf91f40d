#include "ui/win32/clipboard.h"

#include <cstring>
#include <string>

#include "ui/win32/win32_api.h"
// After windows.h, which it needs.
#include <shlobj.h>

namespace ui::win32 {

namespace {

// Opens the clipboard for as long as it lives; another program may hold it for a moment.
class OpenClipboard {
public:
    OpenClipboard() {
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = ::OpenClipboard(nullptr) != 0;
            if (!open_) ::Sleep(10);
        }
    }
    ~OpenClipboard() {
        if (open_) ::CloseClipboard();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// Hands a copy of the bytes to the clipboard in that format; the clipboard owns the memory once
// it took it.
void Put(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return;
    if (void* target = ::GlobalLock(memory)) {
        std::memcpy(target, data, size);
        ::GlobalUnlock(memory);
        if (::SetClipboardData(format, memory)) return;
    }
    ::GlobalFree(memory);
}

// The shell's list of files: its header, then each path in UTF-16 with its NUL, and one NUL more
// at the end.
std::string FileList(UStringView file) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::wstring paths = Wide(file);
    paths.append(2, L'\0');
    std::string list(reinterpret_cast<const char*>(&header), sizeof header);
    list.append(reinterpret_cast<const char*>(paths.data()), paths.size() * sizeof(wchar_t));
    return list;
}

}  // namespace

UString ReadClipboardText() {
    const OpenClipboard clipboard;
    if (!clipboard) return {};
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : nullptr;
    if (!text) return {};
    UString result = FromWide(text, wcsnlen(text, ::GlobalSize(data) / sizeof(wchar_t)));
    ::GlobalUnlock(data);
    return result;
}

void WriteClipboard(UStringView text, UStringView file) {
    const OpenClipboard clipboard;
    if (!clipboard || !::EmptyClipboard()) return;
    const std::wstring wide = Wide(text);
    Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    if (file.empty()) return;
    const std::string list = FileList(file);
    Put(CF_HDROP, list.data(), list.size());
}

}  // namespace ui::win32
