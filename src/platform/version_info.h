#pragma once
// Version resources of files, shaped like GetFileVersionInfoSizeW, GetFileVersionInfoW and
// VerQueryValueW.
#include <cstdint>

#include "base/ustring.h"

namespace platform {

// Size in bytes of the file's version data; 0 when there is none, the file does not exist or
// cannot be read.
std::uint32_t GetFileVersionInfoSize(UStringView fileName);

// Copies the file's version data into data (size bytes). False when the data is missing, or does
// not fit in size bytes; the buffer then holds no version data.
bool GetFileVersionInfo(UStringView fileName, std::uint32_t size, void* data);

// Finds a value by path in a block that GetFileVersionInfo filled. Separators are "\"; doubled
// separators count as one; names compare without regard to case. For a string value, *value points
// at its characters inside the block and *length is its length in characters as stored (NUL
// included where the resource counts it); a value under StringFileInfo stored as binary counts the
// whole characters of its bytes. The root and VarFileInfo values count bytes. The length never
// reaches past the value's own data. False when the path does not lead to a value.
bool VerQueryValue(const void* block, UStringView subBlock, const void** value, std::uint32_t* length);

}  // namespace platform
