/*
 * Whole-file reads and writes and a flushed move over an existing file, on Windows handles. Writes
 * go through WriteFileFrom, which hands its fill callback a writer for pieces and deletes the file
 * when any step fails; errors become EFCreateError, EWriteError or EFOpenError with the system's
 * text.
 */
#include "platform/files.h"


#include <limits>
#include <string>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

using win32::UniqueHandle;
using win32::Wide;

UString LastErrorText() { return SystemErrorText(static_cast<int>(::GetLastError())); }

bool WriteAll(HANDLE file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A write that succeeds with zero bytes is taken as failure, so the loop cannot spin
        // forever.
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

}  // namespace

bool FileExists(UStringView path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    // A folder, or a path whose attributes cannot be read, counts as no file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(UStringView path) { return ::DeleteFileW(Wide(path).c_str()) != 0; }

void WriteFileBytes(UStringView path, std::span<const std::byte> bytes) {
    WriteFileFrom(path, [bytes](const FilePieceWriter& write) { write(bytes); });
}

// A file that could not be written whole (a full disk, a quota) is no file at all.
void WriteFileFrom(UStringView path, const std::function<void(const FilePieceWriter& write)>& fill) {
    const std::wstring name = Wide(path);
    // CREATE_ALWAYS truncates an existing file, so its old content is gone once this succeeds.
    UniqueHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {FullPathName(path), LastErrorText()}));
    try {
        fill([&](std::span<const std::byte> piece) {
            if (!WriteAll(file.get(), piece)) throw EWriteError(Format(u"Stream write error. %s", {LastErrorText()}));
        });
        // Released first, so the handler does not close it a second time when the close itself
        // fails.
        if (!::CloseHandle(file.Release())) throw EWriteError(Format(u"Stream write error. %s", {LastErrorText()}));
    } catch (...) {
        // Closed before deleting, as DeleteFileW cannot remove a file still open here without
        // delete sharing.
        if (file) ::CloseHandle(file.Release());
        ::DeleteFileW(name.c_str());
        throw;
    }
}

void WriteTextLines(UStringView path, const std::vector<UString>& lines) {
    std::string text;
    // Each line, the last included, ends with CRLF in the ANSI code page; no lines gives an empty
    // file.
    for (const UString& line : lines) text += ToAnsi(line) + "\r\n";
    WriteFileBytes(path, std::as_bytes(std::span(text)));
}

std::vector<std::byte> ReadFileBytes(UStringView path) {
    const auto fail = [&] { return EFOpenError(Format(u"Cannot open file \"%s\". %s", {path, LastErrorText()})); };
    UniqueHandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw fail();
    std::vector<std::byte> bytes;
    std::byte chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) throw fail();
        // ReadFile succeeding with 0 bytes is the end of the file.
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// Flushed through a handle of its own, which shares nothing that could change it meanwhile.
void MoveFileOver(UStringView source, UStringView target) {
    const auto fail = [&] {
        throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {FullPathName(target), LastErrorText()}));
    };
    const std::wstring from = Wide(source);
    {
        const UniqueHandle file(::CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        // The flush pushes the source's written data to disk before it takes the target's name;
        // the handle closes at the brace, before the move.
        if (!file || !::FlushFileBuffers(file.get())) fail();
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    if (!::MoveFileExW(from.c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) fail();
}

}  // namespace platform
