#include "platform/child_program.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "base/command_line.h"
#include "platform/paths.h"
#include "platform/posix/spawn.h"

namespace platform {

ProgramEnd RunProgram(UStringView path, UStringView parameters, UStringView folder,
                      std::chrono::steady_clock::time_point deadline) {
    const auto wine = FindProgram("wine");
    if (!wine) return {ENOENT, std::nullopt};
    std::vector<std::string> argv = {wine->string(), MapPath(path).string()};
    for (const UString& argument : SplitCommandLine(parameters)) argv.push_back(ToUtf8(argument));
    const pid_t child = SpawnChild(argv, MapPath(folder));
    if (child < 0) return {errno, std::nullopt};
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return {0, WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status)) : 255u};
        if (done < 0 && errno != EINTR) return {0, 255u};
        if (std::chrono::steady_clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace platform
