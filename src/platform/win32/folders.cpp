#include "platform/folders.h"

#include "platform/win32/windows_api.h"  // Windows Sockets before the rest of the Windows headers

#include <shlobj.h>

#include <string>

#include "platform/paths.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folders above path, innermost last, that do not exist yet; path itself included.
std::vector<std::wstring> MissingFolders(std::wstring path) {
    std::vector<std::wstring> missing;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    while (!path.empty() && !IsFolder(path) && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        missing.insert(missing.begin(), path);
        const size_t slash = path.find_last_of(L"\\/");
        if (slash == std::wstring::npos) break;
        path.resize(slash);
        if (path.size() == 2 && path[1] == L':') break;  // a drive's root is never made
    }
    return missing;
}

}  // namespace

UString AppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return win32::FromWide(path);
}

bool ForceDirectories(UStringView path, std::vector<UString>* created) {
    // SHCreateDirectoryExW wants a full path.
    const std::wstring full = win32::Wide(FullPathName(path));
    const std::vector<std::wstring> missing = MissingFolders(full);
    const int result = ::SHCreateDirectoryExW(nullptr, full.c_str(), nullptr);
    const bool exists = (result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS || result == ERROR_FILE_EXISTS) &&
                        IsFolder(full);
    if (created)
        for (const std::wstring& folder : missing)
            if (IsFolder(folder)) created->push_back(win32::FromWide(folder.c_str()));
    return exists;
}

bool RemoveEmptyFolder(UStringView path) {
    const std::wstring folder = win32::Wide(path);
    ::RemoveDirectoryW(folder.c_str());  // refuses a folder that is not empty
    return ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
