#include "platform/files.h"
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

bool ParentMissing(const fs::path& path) {
    std::error_code ignored;
    const fs::path parent = path.parent_path();
    return !parent.empty() && !fs::is_directory(parent, ignored);
}

UString ErrorText(int error, const fs::path& path) {
    return SystemErrorText(error, error == ENOENT && ParentMissing(path));
}

bool WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool FileExists(UStringView path) {
    struct stat info {};
    return ::stat(MapPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFile(UStringView path) {
    const fs::path mapped = MapPath(path);
    struct stat info {};
    if (::lstat(mapped.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(mapped.c_str()) == 0;
}

void WriteFileBytes(UStringView path, std::span<const std::byte> bytes) {
    WriteFileFrom(path, [bytes](const FilePieceWriter& write) { write(bytes); });
}

void WriteFileFrom(UStringView path, const std::function<void(const FilePieceWriter& write)>& fill) {
    const fs::path mapped = MapPath(path);
    UniqueFd fd(::open(mapped.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd) {
        const int error = errno;
        throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {FullPathName(path), ErrorText(error, mapped)}));
    }
    // A file that could not be written whole (disk full, a size limit) is no file at all.
    try {
        fill([&](std::span<const std::byte> piece) {
            if (!WriteAll(fd.get(), piece)) throw EWriteError(Format(u"Stream write error. %s", {ErrorText(errno, mapped)}));
        });
        if (::close(fd.Release()) != 0) throw EWriteError(Format(u"Stream write error. %s", {ErrorText(errno, mapped)}));
    } catch (...) {
        fd.Reset();
        ::unlink(mapped.c_str());
        throw;
    }
}

void WriteTextLines(UStringView path, const std::vector<UString>& lines) {
    std::string text;
    for (const UString& line : lines) text += ToAnsi(line) + "\r\n";
    WriteFileBytes(path, std::as_bytes(std::span(text)));
}

namespace {

EFOpenError OpenError(UStringView path, const fs::path& mapped, int error) {
    return EFOpenError(Format(u"Cannot open file \"%s\". %s", {path, ErrorText(error, mapped)}));
}

// Only a regular file, opened without waiting: a folder is refused as Windows refuses it, and a
// pipe or a device at the path cannot hang the caller.
UniqueFd OpenForReading(UStringView path, const fs::path& mapped) {
    UniqueFd fd = OpenRegularFile(mapped);
    if (!fd) throw OpenError(path, mapped, errno);
    return fd;
}

}  // namespace

std::vector<std::byte> ReadFileBytes(UStringView path) {
    const fs::path mapped = MapPath(path);
    const UniqueFd fd = OpenForReading(path, mapped);
    std::vector<std::byte> bytes;
    std::byte chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw OpenError(path, mapped, errno);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

FileReader::FileReader(UStringView path) : handle_(OpenForReading(path, MapPath(path)).Release()) {}

FileReader::~FileReader() { ::close(static_cast<int>(handle_)); }

std::int64_t FileReader::Size() const {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        throw EStreamError(Format(u"Stream read error. %s", {SystemErrorText(errno)}));
    return info.st_size;
}

void FileReader::Seek(std::int64_t offset) {
    if (::lseek(static_cast<int>(handle_), offset, SEEK_SET) < 0)
        throw EStreamError(Format(u"Stream read error. %s", {SystemErrorText(errno)}));
}

std::size_t FileReader::Read(std::span<std::byte> buffer) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw EStreamError(Format(u"Stream read error. %s", {SystemErrorText(errno)}));
    }
}

void MoveFileOver(UStringView source, UStringView target) {
    const fs::path from = MapPath(source), to = MapPath(target);
    const auto fail = [&](int error) {
        throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {FullPathName(target), ErrorText(error, to)}));
    };
    const UniqueFd file(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file || ::fsync(file.get()) != 0) fail(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) fail(errno);
    // The new name itself reaches the disk with its folder.
    const UniqueFd folder(::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) ::fsync(folder.get());
}

}  // namespace platform
