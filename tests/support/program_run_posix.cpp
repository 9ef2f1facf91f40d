#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kLimit = std::chrono::minutes(1);

}  // namespace

struct StartedProgram::Process {
    pid_t pid = -1;
    int status = 0;
    bool ended = false;

    void Kill() {
        if (pid <= 0 || ended) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ended = true;
    }
};

StartedProgram::StartedProgram(const fs::path& program, const std::vector<std::string>& args,
                               const fs::path& outputFolder, const fs::path& workFolder)
    : process_(std::make_unique<Process>()), outputFolder_(outputFolder) {
    // Everything the child needs is made before the fork: a server thread of the test may hold the
    // allocator's lock at that moment, and the child must not wait for it.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (outputFolder / "stdout").string();
    const std::string err = (outputFolder / "stderr").string();
    const std::string folder = workFolder.string();
    process_->pid = ::fork();
    if (process_->pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::dup2(o, STDOUT_FILENO) < 0 || ::dup2(e, STDERR_FILENO) < 0) ::_exit(126);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

StartedProgram::~StartedProgram() { process_->Kill(); }

void StartedProgram::Kill() { process_->Kill(); }

ProgramRun StartedProgram::Wait() {
    ProgramRun run;
    if (process_->pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!process_->ended && ::waitpid(process_->pid, &process_->status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) process_->Kill();
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    process_->ended = true;
    const int status = process_->status;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(outputFolder_ / "stdout");
    run.err = ReadWholeFile(outputFolder_ / "stderr");
    return run;
}
