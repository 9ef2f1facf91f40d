#pragma once
// Opening a file for reading that may be anything at all: only a regular file is ever opened.
#include <filesystem>

#include "platform/posix/unique_fd.h"

namespace platform {

// The regular file at path, opened read-only. Opening never waits, so that a FIFO or a device at
// the path cannot hang the caller. Anything else is refused: an empty descriptor, with errno set
// (EACCES for a folder, a FIFO or a device).
UniqueFd OpenRegularFile(const std::filesystem::path& path);

}  // namespace platform
