#pragma once
// What a file carries besides its bytes that a write into it keeps: its permission bits here, its
// attributes on Windows. A save that puts a file in place by other means must leave the same.
#include <cstdint>
#include <filesystem>

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <sys/stat.h>
#endif

inline std::uint32_t FileMarks(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::GetFileAttributesW(path.c_str());
#else
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
#endif
}
