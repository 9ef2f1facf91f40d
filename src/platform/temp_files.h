#pragma once
// Temporary files of the process's own, shaped like GetTempFileNameW with CreateFileW and
// FILE_FLAG_DELETE_ON_CLOSE, and the two ways of putting one in place: MoveFileExW when the
// target is on the same volume, CopyFileW when it is not.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "base/ustring.h"

namespace platform {

// The process's own folder for temporary files, inside the system's folder for temporary files
// (GetTempPathW), made on first use and held by the process for its life: the folders that
// processes left when they ended without cleaning up (killed, say) are removed on the way.
UString OwnTempFolder();

// Removes the folders of processes that have ended. Called once at start; OwnTempFolder does it
// too, so it is never needed for correctness, only for tidiness.
void RemoveStaleTempFolders();

// An open temporary file, deleted when it is closed unless it has been moved into place.
class TempFile {
public:
    // A new empty file with a unique name in folder, open for reading and writing. Raises
    // EFCreateError "Cannot create file "%s". %s" when the folder cannot take one.
    static TempFile Create(UStringView folder);

    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const UString& Path() const { return path_; }
    // SetFilePointerEx and SetEndOfFile: the space for a larger size is taken from the disk at
    // once, so a size the disk cannot hold fails here and not half way through. Raises
    // EWriteError "Cannot write file "%s". %s" with the system's text (a full disk, say).
    void SetSize(std::int64_t size);
    // WriteFile at an offset; the whole piece or EWriteError as SetSize.
    void WriteAt(std::int64_t offset, std::span<const std::byte> bytes);
    // ReadFile at an offset; fewer bytes only at the end of the file.
    std::size_t ReadAt(std::int64_t offset, std::span<std::byte> buffer);

    // MoveFileExW(Path(), target, MOVEFILE_REPLACE_EXISTING): true once the file is the target
    // (it is then no longer deleted on close), with the marks a write into the target would have
    // kept (its attributes, or its mode bits on POSIX); false, with nothing changed, when the
    // target is on another volume or is not a plain file of its own (a link), where only a copy
    // keeps what a write would do. Other failures raise EFCreateError.
    bool MoveTo(UStringView target);
    // CopyFileW(Path(), target, FALSE): the system copies the content, without it passing
    // through the process. Raises EFCreateError when the target cannot be created, EWriteError
    // when it cannot be written to the end; a target left half written is deleted.
    void CopyTo(UStringView target);

private:
    TempFile(UString path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
    void Close();

    UString path_;
    std::intptr_t handle_ = -1;
    bool moved_ = false;
};

}  // namespace platform
