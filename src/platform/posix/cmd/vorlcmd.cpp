// vorlcmd SCRIPT: runs a command script the way the shell hands it over, and records each
// command's outcome in <prefix>/cmd.log, ending with "done<TAB>SCRIPT", so that anyone watching
// can tell when a script has finished. Its exit code is the script's, as the command processor
// gives it.
#include <string>

#include "platform/posix/cmd/batch.h"
#include "platform/posix/prefix_log.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    platform::PrepareProcess();
    if (argc != 2) return 2;
    const auto trace = [](const std::string& line) { platform::AppendPrefixLog("cmd.log", line); };
    const int exitCode = platform::cmd::RunScript(FromUtf8(argv[1]), trace);
    trace("done\t" + std::string(argv[1]));
    return exitCode;
}
