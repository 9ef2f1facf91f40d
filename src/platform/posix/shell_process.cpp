#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/shell.h"

namespace platform {

ShellProcess::ShellProcess(std::intptr_t handle) : handle_(handle) {}

// A child nobody waits for would stay behind as a zombie until this process ends: one that
// outlives its holder is waited for by a thread of its own.
ShellProcess::~ShellProcess() {
    if (handle_ <= 0 || exitCode_) return;
    std::thread([process = static_cast<pid_t>(handle_)] {
        int status = 0;
        while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

ShellProcess::ShellProcess(ShellProcess&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), exitCode_(other.exitCode_) {}

std::uint32_t ShellProcess::Id() const { return static_cast<std::uint32_t>(handle_); }

bool ShellProcess::Ended() { return ExitCode().has_value(); }

std::optional<std::uint32_t> ShellProcess::ExitCode() {
    if (exitCode_ || handle_ <= 0) return exitCode_;
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(static_cast<pid_t>(handle_), &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == static_cast<pid_t>(handle_))
        exitCode_ = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status)) : 255u;
    else if (done < 0)
        exitCode_ = 255u;  // no longer ours to wait for: it has ended, its code unknown
    return exitCode_;
}

}  // namespace platform
