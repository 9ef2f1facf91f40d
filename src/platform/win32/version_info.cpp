/*
 * Wraps the system's version-resource calls for UTF-16 names, used in order: ask the size, fill a
 * buffer that big, then look up sub-blocks in it.
 */
#include "platform/version_info.h"


#include "platform/win32/wide.h"

namespace platform {

std::uint32_t GetFileVersionInfoSize(UStringView fileName) {
    DWORD ignored = 0;
    return ::GetFileVersionInfoSizeW(win32::Wide(fileName).c_str(), &ignored);
}

bool GetFileVersionInfo(UStringView fileName, std::uint32_t size, void* data) {
    if (!data) return false;
    return ::GetFileVersionInfoW(win32::Wide(fileName).c_str(), 0, size, data) != 0;
}

// On success value points into block and lives no longer than it; on failure both outputs are left
// untouched.
bool VerQueryValue(const void* block, UStringView subBlock, const void** value, std::uint32_t* length) {
    if (!block || !value || !length) return false;
    void* found = nullptr;
    UINT foundLength = 0;
    if (!::VerQueryValueW(block, win32::Wide(subBlock).c_str(), &found, &foundLength)) return false;
    *value = found;
    *length = foundLength;
    return true;
}

}  // namespace platform
