/*
 * Reads a regular file through a Windows handle that FileReader holds as an integer from opening
 * to destruction; Size, Seek and Read throw EStreamError with the system's text on failure.
 */
#include "platform/file_reader.h"

#include <algorithm>

#include "base/exception.h"
#include "base/format.h"
#include "platform/system_error.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

EStreamError ReadError() {
    // GetLastError is read here, right after the failing call, before anything else can change it.
    return EStreamError(Format(u"Stream read error. %s", {SystemErrorText(static_cast<int>(::GetLastError()))}));
}

// Without FILE_FLAG_BACKUP_SEMANTICS a folder is refused (access denied); a device or a pipe at
// the path is refused too, so a read can never wait on one.
std::intptr_t OpenForReading(UStringView path) {
    win32::UniqueHandle file(::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD error = file ? 0 : ::GetLastError();
    // GetFileType also answers FILE_TYPE_UNKNOWN when it fails, which is refused the same way.
    if (file && ::GetFileType(file.get()) != FILE_TYPE_DISK) error = ERROR_ACCESS_DENIED;
    if (error != 0)
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {path, SystemErrorText(static_cast<int>(error))}));
    // Ownership passes to FileReader, whose destructor closes the handle.
    return reinterpret_cast<std::intptr_t>(file.Release());
}

}  // namespace

FileReader::FileReader(UStringView path) : handle_(OpenForReading(path)) {}

FileReader::~FileReader() { ::CloseHandle(Handle(handle_)); }

std::int64_t FileReader::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Handle(handle_), &size)) throw ReadError();
    return size.QuadPart;
}

void FileReader::Seek(std::int64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    if (!::SetFilePointerEx(Handle(handle_), to, nullptr, FILE_BEGIN)) throw ReadError();
}

std::size_t FileReader::Read(std::span<std::byte> buffer) {
    DWORD got = 0;
    // At most 1 GiB per call, so a larger buffer comes back partly filled; 0 means the end of the
    // file.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (!::ReadFile(Handle(handle_), buffer.data(), want, &got, nullptr)) throw ReadError();
    return got;
}

}  // namespace platform
