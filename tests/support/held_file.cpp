/*
 * Holds a file so that it cannot be replaced or deleted for as long as a HeldFile lives. On
 * Windows the constructor starts the fixtures' hold_file program on the file, then polls until an
 * open that shares everything is refused. On Linux it sets the file's immutable flag through
 * ioctl. When holding fails, refused_ records the reason. The destructor clears the flag only when
 * it was set, and on Windows the holder program goes with holder_.
 */
#include "support/held_file.h"

#include <chrono>
#include <thread>

#include "support/program_run.h"
#include "support/temp_prefix.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Whether another process holds the file so that even a reader that shares everything is refused.
bool HeldElsewhere(const fs::path& file) {
    // Every share mode is granted here, so the open can fail with a sharing violation only when
    // some other handle was opened without sharing.
    const HANDLE handle = ::CreateFileW(file.wstring().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        // The open succeeded, so no one holds the file exclusively.
        return false;
    }
    // Any other failure, such as a missing file or denied access, counts as not held.
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}
#else
// Sets or clears the immutable flag; the system's reason when it cannot.
std::string SetImmutable(const fs::path& file, bool immutable) {
    // A read-only descriptor is enough for both ioctls, and it can still be opened once the file
    // is immutable, so the same call can also clear the flag.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    int flags = 0;
    std::string failure;
    // The current flags are read first, so only the immutable bit changes and every other flag is
    // kept.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        failure = std::strerror(errno);
    } else {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) failure = std::strerror(errno);
    }
    ::close(fd);
    // Empty when both ioctls succeeded.
    return failure;
}
#endif

}  // namespace

HeldFile::HeldFile(const fs::path& file, [[maybe_unused]] const TempPrefix& prefix) : file_(file) {
#ifdef _WIN32
    const auto utf8 = file.u8string();
    const std::string name(utf8.begin(), utf8.end());
    holder_ = std::make_unique<StartedProgram>(fs::path(VORL_FIXTURES_DIR) / "hold_file.exe",
                                               std::vector<std::string>{name}, prefix.path());
    // Polls up to 500 times at 20 ms intervals, which allows about ten seconds for the holder to
    // open the file.
    for (int i = 0; i < 500 && !HeldElsewhere(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!HeldElsewhere(file)) refused_ = "the holding program did not open " + name;
#else
    // On Linux the file is held at once or not at all; there is nothing to wait for.
    if (const std::string failure = SetImmutable(file, true); !failure.empty())
        refused_ = "cannot make " + file.string() + " immutable here (" + failure + ")";
#endif
}

HeldFile::~HeldFile() {
#ifndef _WIN32
    // The flag is cleared only when this object managed to set it.
    if (refused_.empty()) SetImmutable(file_, false);
#endif
}
