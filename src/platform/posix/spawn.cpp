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

bool SpawnDetached(const std::vector<std::string>& argv, const fs::path& workingFolder) {
    // Everything the children need is prepared here: between fork and exec only calls that are
    // safe in a copy of a threaded process are made.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::string folder = workingFolder.string();
    UniqueFd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!devNull || args.size() < 2) return false;

    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The middle process only detaches the grandchild from us and ends at once.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            for (int fd = 0; fd < 3; ++fd) ::dup2(devNull.get(), fd);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
