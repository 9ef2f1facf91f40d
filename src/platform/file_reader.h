#pragma once
// A file read from start to end in pieces, while others may go on reading and writing it (on
// Windows, opened with FILE_SHARE_READ | FILE_SHARE_WRITE).
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ustring.h"

namespace platform {

class FileReader {
public:
    // Raises EFOpenError "Cannot open file "%s". %s" with the path and the system's error text.
    explicit FileReader(UStringView path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::int64_t Size() const;
    // Up to buffer.size() bytes; 0 at the end of the file. A failure raises EStreamError
    // "Stream read error. %s".
    std::size_t Read(std::span<std::byte> buffer);
    // Moves to that many bytes from the start, for a transfer that resumes.
    void Seek(std::int64_t offset);

private:
    std::intptr_t handle_;
};

}  // namespace platform
