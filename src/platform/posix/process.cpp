#include "platform/process.h"

#include <unistd.h>

#include <csignal>

namespace platform {

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace platform
