#pragma once
// The file services the system calls: existence, deletion, creating or replacing a file from a
// buffer or from lines of text, reading a whole file.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "base/ustring.h"

namespace platform {

// True only for an existing file; a folder is not a file.
bool FileExists(UStringView path);

// Returns whether a file was removed; callers are free to ignore it.
bool DeleteFile(UStringView path);

// Creates the file or replaces its content. Raises EFCreateError
// "Cannot create file "%s". %s" with the file's full path and the system's error text; a write
// that fails (EWriteError "Stream write error. %s") removes the file.
void WriteFileBytes(UStringView path, std::span<const std::byte> bytes);

// Receives the pieces of a file being written, in order.
using FilePieceWriter = std::function<void(std::span<const std::byte> piece)>;

// Creates the file or replaces its content with what fill hands to its writer, piece by piece,
// so that the content never has to be in memory twice. Errors as WriteFileBytes.
void WriteFileFrom(UStringView path, const std::function<void(const FilePieceWriter& write)>& fill);

// Each line in the ANSI code page followed by CR LF, the last included, no byte-order mark;
// unmappable characters become "?". Creates or replaces, with the error of WriteFileBytes.
void WriteTextLines(UStringView path, const std::vector<UString>& lines);

// The whole file. Raises EFOpenError "Cannot open file "%s". %s".
std::vector<std::byte> ReadFileBytes(UStringView path);

// MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), after the
// source's content has reached the disk: the target is the old file or the whole new one, also if
// the machine stops half way. Both are on one volume. Raises EFCreateError "Cannot create file
// "%s". %s" with the target's full path and the system's text (a target in use, say); the source
// is then left where it was.
void MoveFileOver(UStringView source, UStringView target);

}  // namespace platform
