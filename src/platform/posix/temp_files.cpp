/*
 * Manages a scratch file with a random name in a given folder: written and read by offset, then
 * renamed onto its target, copied into it, or deleted. A TempFile owns one descriptor; until
 * MoveTo succeeds, closing or destroying it unlinks the file, after which it names the target.
 * Failures throw exceptions with Windows wording from SystemErrorText.
 */
#include "platform/temp_files.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"
#include "platform/posix/unique_fd.h"
#include "platform/random_tag.h"
#include "platform/system_error.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

[[noreturn]] void RaiseCreate(UStringView path, int error, bool pathMissing = false) {
    throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {path, SystemErrorText(error, pathMissing)}));
}

[[noreturn]] void RaiseWrite(UStringView path, int error) {
    throw EWriteError(Format(u"Cannot write file \"%s\". %s", {path, SystemErrorText(error)}));
}

bool ParentMissing(const fs::path& path) {
    std::error_code ignored;
    return !path.parent_path().empty() && !fs::is_directory(path.parent_path(), ignored);
}

// Copies the whole of in into out inside the kernel: by copy_file_range where the file systems
// allow it (on some a reflink, no copy at all), else by sendfile. Returns 0 or the error.
int KernelCopy(int in, int out) {
    bool ranges = true;
    for (;;) {
        // Null offsets use and advance each descriptor's file position; each call moves at most 1
        // GiB, until one returns 0 at end of input.
        const ssize_t n = ranges ? ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)
                                 : ::sendfile(out, in, nullptr, 1 << 30);
        if (n > 0) continue;
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        // These errors mean copy_file_range cannot serve this pair, such as across file systems;
        // sendfile continues from where it stopped.
        if (ranges && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            ranges = false;
            continue;
        }
        return errno;
    }
}

}  // namespace

TempFile TempFile::Create(UStringView folder) {
    const fs::path mapped = MapPath(folder);
    // O_EXCL makes a taken name fail with EEXIST and a fresh name is tried; after 101 attempts, or
    // on any other error, creation throws.
    for (int attempt = 0;; ++attempt) {
        const fs::path path = mapped / ("dl" + RandomTag() + ".tmp");
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return TempFile(FromUtf8(path.string()), fd);
        if (errno != EEXIST || attempt == 100) RaiseCreate(FromUtf8(path.string()), errno, ParentMissing(path));
    }
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)), moved_(other.moved_) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        // The file this object held is unlinked and closed before taking the other's.
        Close();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, -1);
        moved_ = other.moved_;
    }
    return *this;
}

TempFile::~TempFile() { Close(); }

void TempFile::Close() {
    if (handle_ < 0) return;
    if (!moved_) ::unlink(MapPath(path_).c_str());
    ::close(Fd(handle_));
    handle_ = -1;
}

// The free space is asked first: a failed reservation may have taken all the disk had on its
// way, even if only for a moment, and that is the moment other programs fail.
void TempFile::SetSize(std::int64_t size) {
    struct stat info {};
    if (::fstat(Fd(handle_), &info) != 0) RaiseWrite(path_, errno);
    // Growth is reserved with fallocate so later writes cannot fail for lack of space; a shrink or
    // the same size goes straight to ftruncate.
    if (size > info.st_size) {
        struct statvfs disk {};
        if (::fstatvfs(Fd(handle_), &disk) == 0 &&
            static_cast<std::uint64_t>(size - info.st_size) > static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize)
            RaiseWrite(path_, ENOSPC);
        if (::fallocate(Fd(handle_), 0, info.st_size, size - info.st_size) == 0) return;
        const int error = errno;
        // Where reservation is unsupported, ftruncate alone grows the file; any other failure
        // first cuts back to the old size, releasing what fallocate took.
        if (error != EOPNOTSUPP && error != ENOSYS) {
            (void)!::ftruncate(Fd(handle_), info.st_size);
            RaiseWrite(path_, error);
        }
    }
    if (::ftruncate(Fd(handle_), size) != 0) RaiseWrite(path_, errno);
}

void TempFile::WriteAt(std::int64_t offset, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(Fd(handle_), bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        // pwrite may write less than asked; a zero-byte write counts as a full disk.
        if (n <= 0) RaiseWrite(path_, n == 0 ? ENOSPC : errno);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        offset += n;
    }
}

// Returns fewer bytes than the buffer holds only at the end of the file.
std::size_t TempFile::ReadAt(std::int64_t offset, std::span<std::byte> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(Fd(handle_), buffer.data() + got, buffer.size() - got, offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EStreamError(Format(u"Cannot read file \"%s\". %s", {path_, SystemErrorText(errno)}));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The moved file takes the target's permissions, as a write into the target would have kept
// them. A link, or a file with other names, would lose what a write does through it.
bool TempFile::MoveTo(UStringView target) {
    const fs::path to = MapPath(target);
    struct stat info {};
    const bool exists = ::lstat(to.c_str(), &info) == 0;
    // lstat does not follow links, so a symbolic link at the target is refused with false, as is a
    // file with more than one name.
    if (exists && (!S_ISREG(info.st_mode) || info.st_nlink > 1)) return false;
    if (exists) ::fchmod(Fd(handle_), info.st_mode & 07777);
    if (::rename(MapPath(path_).c_str(), to.c_str()) != 0) {
        // EXDEV, a target on another file system, gives false rather than an exception.
        if (errno == EXDEV) return false;
        RaiseCreate(target, errno, ParentMissing(to));
    }
    moved_ = true;
    path_ = UString(target);
    return true;
}

void TempFile::CopyTo(UStringView target) {
    const fs::path to = MapPath(target);
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out) RaiseCreate(target, errno, ParentMissing(to));
    // Rewinds because the kernel copy reads from the file position onward.
    int error = ::lseek(Fd(handle_), 0, SEEK_SET) == 0 ? 0 : errno;
    if (error == 0) error = KernelCopy(Fd(handle_), out.get());
    // A failed close can report a write error, so it counts like any other.
    if (::close(out.Release()) != 0 && error == 0) error = errno;
    if (error == 0) return;
    ::unlink(to.c_str());
    throw EWriteError(Format(u"Stream write error. %s", {SystemErrorText(error)}));
}

}  // namespace platform
