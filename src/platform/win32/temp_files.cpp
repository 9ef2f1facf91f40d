#include "platform/temp_files.h"

#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "platform/system_error.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

using win32::FromWide;
using win32::Wide;

int LastError() { return static_cast<int>(::GetLastError()); }

[[noreturn]] void RaiseCreate(UStringView path, int error) {
    throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {path, SystemErrorText(error)}));
}

[[noreturn]] void RaiseWrite(UStringView path, int error) {
    throw EWriteError(Format(u"Cannot write file \"%s\". %s", {path, SystemErrorText(error)}));
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool SeekTo(HANDLE file, std::int64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".\\") : path.substr(0, slash + 1);
}

}  // namespace

// Not opened with FILE_FLAG_DELETE_ON_CLOSE: that would delete the file at its new name too once
// it has been moved into place. The destructor deletes it unless it was moved.
TempFile TempFile::Create(UStringView folder) {
    wchar_t name[MAX_PATH] = {};
    if (!::GetTempFileNameW(Wide(folder).c_str(), L"dl", 0, name))
        RaiseCreate(UString(folder) + u"\\dl????.tmp", LastError());
    HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = LastError();
        ::DeleteFileW(name);
        RaiseCreate(FromWide(name), error);
    }
    // FILE_ATTRIBUTE_TEMPORARY only counts when the file is created; GetTempFileNameW made it.
    ::SetFileAttributesW(name, FILE_ATTRIBUTE_TEMPORARY);
    return TempFile(FromWide(name), reinterpret_cast<std::intptr_t>(file));
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, UString())), handle_(std::exchange(other.handle_, -1)), moved_(other.moved_) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::exchange(other.path_, UString());
        handle_ = std::exchange(other.handle_, -1);
        moved_ = other.moved_;
    }
    return *this;
}

TempFile::~TempFile() { Close(); }

// The path is deleted even when the handle was lost on the way (a move or copy that could not
// open the file again).
void TempFile::Close() {
    if (handle_ != -1) ::CloseHandle(Handle(handle_));
    handle_ = -1;
    if (!moved_ && !path_.empty()) ::DeleteFileW(Wide(path_).c_str());
    path_.clear();
}

// The free space is asked first: a failed reservation may have taken all the disk had on its
// way, even if only for a moment, and that is the moment other programs fail.
void TempFile::SetSize(std::int64_t size) {
    const std::int64_t current = SizeOf(Handle(handle_));
    if (current < 0) RaiseWrite(path_, LastError());
    if (size > current) {
        ULARGE_INTEGER available{};
        if (::GetDiskFreeSpaceExW(FolderOf(Wide(path_)).c_str(), &available, nullptr, nullptr) &&
            static_cast<std::uint64_t>(size - current) > available.QuadPart)
            RaiseWrite(path_, ERROR_DISK_FULL);
    }
    if (!SeekTo(Handle(handle_), size) || !::SetEndOfFile(Handle(handle_))) {
        const int error = LastError();
        if (SeekTo(Handle(handle_), current)) ::SetEndOfFile(Handle(handle_));
        RaiseWrite(path_, error);
    }
}

void TempFile::WriteAt(std::int64_t offset, std::span<const std::byte> bytes) {
    if (!SeekTo(Handle(handle_), offset)) RaiseWrite(path_, LastError());
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(Handle(handle_), bytes.data(), chunk, &written, nullptr)) RaiseWrite(path_, LastError());
        if (written == 0) RaiseWrite(path_, ERROR_DISK_FULL);
        bytes = bytes.subspan(written);
    }
}

std::size_t TempFile::ReadAt(std::int64_t offset, std::span<std::byte> buffer) {
    const auto fail = [&] {
        return EStreamError(Format(u"Cannot read file \"%s\". %s", {path_, SystemErrorText(LastError())}));
    };
    if (!SeekTo(Handle(handle_), offset)) throw fail();
    std::size_t got = 0;
    while (got < buffer.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - got, 1u << 30));
        DWORD read = 0;
        if (!::ReadFile(Handle(handle_), buffer.data() + got, chunk, &read, nullptr)) throw fail();
        if (read == 0) break;
        got += read;
    }
    return got;
}

// A link at the target would be replaced, not written through, so it keeps the copy's path. The
// moved file takes the target's attributes, as a write into the target would have kept them: the
// temporary file's own mark would tell the system to keep a component's bytes off the disk.
bool TempFile::MoveTo(UStringView target) {
    const std::wstring to = Wide(target);
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const DWORD kept = attributes != INVALID_FILE_ATTRIBUTES ? attributes : FILE_ATTRIBUTE_NORMAL;
    // The file is closed for the move: an open handle without FILE_SHARE_DELETE would stop it.
    ::CloseHandle(Handle(handle_));
    handle_ = -1;
    const std::wstring from = Wide(path_);
    const bool movedNow = ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    const int error = movedNow ? 0 : LastError();
    const std::wstring openAt = movedNow ? to : from;
    HANDLE reopened = ::CreateFileW(openAt.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (movedNow) {
        moved_ = true;
        path_ = UString(target);
        ::SetFileAttributesW(to.c_str(), kept);
    }
    if (reopened != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(reopened);
    if (movedNow) return true;
    if (error == ERROR_NOT_SAME_DEVICE) return false;
    RaiseCreate(target, error);
}

// The file is closed for the copy: the system opens it for reading without sharing the write
// access this handle holds.
void TempFile::CopyTo(UStringView target) {
    const std::wstring to = Wide(target);
    const std::wstring from = Wide(path_);
    ::CloseHandle(Handle(handle_));
    handle_ = -1;
    const bool copied = ::CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
    const int error = copied ? 0 : LastError();
    HANDLE reopened = ::CreateFileW(from.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reopened != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(reopened);
    if (copied) return;
    // The copy created the target before it failed: a full disk, not a name it could not make.
    if (::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)) {
        ::DeleteFileW(to.c_str());
        throw EWriteError(Format(u"Stream write error. %s", {SystemErrorText(error)}));
    }
    RaiseCreate(target, error);
}

}  // namespace platform
