#include "platform/paths.h"

#include <vector>

#include "platform/win32/wide.h"

namespace platform {

// The program's own files are Windows paths already: nothing to map.
std::filesystem::path MapPath(UStringView windowsPath) { return std::filesystem::path(win32::Wide(windowsPath)); }

UString FullPathName(UStringView windowsPath) {
    const std::wstring path = win32::Wide(windowsPath);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return UString(windowsPath);  // a name the system cannot make whole is named as written
        if (length < buffer.size()) return win32::FromWide(buffer.data(), length);
        buffer.resize(length);
    }
}

}  // namespace platform
