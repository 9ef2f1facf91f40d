#include "platform/process.h"

#include <unistd.h>

#include <csignal>

namespace platform {

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

std::vector<UString> ProgramArguments(int argc, char** argv) {
    std::vector<UString> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(FromUtf8(argv[i]));
    return arguments;
}

void LoadLibrariesFromSystemOnly() {}

}  // namespace platform
