#include "platform/temp_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/paths.h"
#include "platform/posix/unique_fd.h"

namespace fs = std::filesystem;

namespace platform::temp_folders {

namespace {

constexpr const char* kLockName = "lock";

fs::path Native(UStringView folder) { return fs::path(ToUtf8(folder)); }

// flock locks end with their process, however it ends.
class FlockLock : public FolderLock {
public:
    explicit FlockLock(UniqueFd fd) : fd_(std::move(fd)) {}

private:
    UniqueFd fd_;
};

}  // namespace

// The Windows machine's folder for temporary files lives in the prefix, as its drives do, so a
// download folder on one of those drives is on the same file system and a download moves into
// place without a copy.
UString Root() { return FromUtf8((Prefix() / "temp").string()); }

void MakeRoot(UStringView root) {
    std::error_code ignored;
    fs::create_directories(Native(root), ignored);
}

std::vector<UString> FoldersIn(UStringView root) {
    std::vector<UString> folders;
    std::error_code error;
    for (fs::directory_iterator it(Native(root), error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error)) folders.push_back(FromUtf8(it->path().string()));
    return folders;
}

UString Inside(UStringView folder, UStringView name) { return FromUtf8((Native(folder) / ToUtf8(name)).string()); }

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

// A second flock on the same file fails even within one process, so the process's own folders
// look held to it too.
LockState LockOf(UStringView folder) {
    const UniqueFd lock(::open((Native(folder) / kLockName).c_str(), O_RDONLY | O_CLOEXEC));
    if (!lock) return errno == ENOENT ? LockState::Missing : LockState::Held;
    return ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0 ? LockState::Free : LockState::Held;
}

bool UnchangedFor(UStringView folder, std::chrono::seconds age) {
    std::error_code error;
    const auto changed = fs::last_write_time(Native(folder), error);
    return !error && fs::file_time_type::clock::now() - changed > age;
}

void RemoveTree(UStringView folder) {
    std::error_code ignored;
    fs::remove_all(Native(folder), ignored);
}

// The lock is taken under another name and renamed into place: a sweep never sees a lock that is
// free only because its owner has not taken it yet.
std::unique_ptr<FolderLock> MakeLockedFolder(UStringView folder) {
    const fs::path path = Native(folder);
    if (::mkdir(path.c_str(), 0700) != 0) return nullptr;
    const fs::path taking = path / "lock.taking";
    UniqueFd lock(::open(taking.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (lock && ::flock(lock.get(), LOCK_EX) == 0 && ::rename(taking.c_str(), (path / kLockName).c_str()) == 0)
        return std::make_unique<FlockLock>(std::move(lock));
    RemoveTree(folder);
    return nullptr;
}

bool LockInPlace(UStringView folder) {
    struct stat info {};
    return ::stat((Native(folder) / kLockName).c_str(), &info) == 0;
}

}  // namespace platform::temp_folders
