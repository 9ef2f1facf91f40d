#include "platform/posix/spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/posix/unique_fd.h"

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? std::optional<fs::path>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const fs::path candidate = fs::path(dirs.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return std::nullopt;
}

namespace {

// Everything a child needs to start the program, prepared before the fork: between fork and exec
// only calls that are safe in a copy of a threaded process are made.
class PreparedStart {
public:
    PreparedStart(const std::vector<std::string>& argv, const fs::path& workingFolder)
        : folder_(workingFolder.string()), devNull_(::open("/dev/null", O_RDWR | O_CLOEXEC)) {
        for (const std::string& arg : argv) args_.push_back(const_cast<char*>(arg.c_str()));
        args_.push_back(nullptr);
    }
    bool Ready() const { return devNull_ && args_.size() >= 2; }

    // In the child: no standard streams, the working folder, then the program. Returns only when
    // that fails, with errno saying why.
    void Exec() {
        for (int fd = 0; fd < 3; ++fd) ::dup2(devNull_.get(), fd);
        if (folder_.empty() || ::chdir(folder_.c_str()) == 0) ::execv(args_[0], args_.data());
    }

private:
    std::vector<char*> args_;
    std::string folder_;
    UniqueFd devNull_;
};

// The child's wait status, once it has ended.
int Reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv, const fs::path& workingFolder) {
    PreparedStart start(argv, workingFolder);
    if (!start.Ready()) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The middle process only detaches the grandchild from us and ends at once.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            start.Exec();
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    const int status = Reap(child);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The child reports a failed start through a pipe that a successful exec closes, so the caller
// learns it before it waits.
pid_t SpawnChild(const std::vector<std::string>& argv, const fs::path& workingFolder) {
    PreparedStart start(argv, workingFolder);
    int ends[2];
    if (!start.Ready() || ::pipe2(ends, O_CLOEXEC) != 0) return -1;
    UniqueFd report(ends[0]), reporter(ends[1]);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::setsid();
        start.Exec();
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(reporter.get(), &error, sizeof error);
        ::_exit(127);
    }
    reporter.Reset();
    int error = 0;
    ssize_t got;
    while ((got = ::read(report.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return child;
    Reap(child);
    errno = error;
    return -1;
}

}  // namespace platform
