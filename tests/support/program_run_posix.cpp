/*
 * Starts programs with fork and execv and follows them through a Process that holds the pid, the
 * wait status, the group flag and a pseudo-terminal master. Everything is computed before the
 * fork; the child only redirects, limits and changes folder, then execs. Reaped polls without
 * blocking. Kill sends SIGKILL to the group, or to the pid alone, and then reaps. Wait loops,
 * draining the terminal, until the child is reaped or a minute has passed, then reads the output
 * files. Stop sends SIGTERM and kills after three seconds.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "platform/posix/spawn.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kLimit = std::chrono::minutes(1);
constexpr auto kStopGrace = std::chrono::seconds(3);

// A bare name as a shell finds it, in PATH; a name that is nowhere fails to start, with 127.
fs::path Located(const fs::path& program) { return platform::FindProgram(program.string()).value_or(program); }

// The text the program writes to its terminal, taken as it comes so that the program never waits
// for a reader.
void DrainTerminal(int master, std::string& text) {
    // Without a terminal, master stays at -1.
    if (master < 0) return;
    pollfd entry{master, POLLIN, 0};
    char block[4096];
    // The 10 ms poll timeout returns once the terminal has been quiet that long, so Wait's loop
    // keeps checking the child.
    while (::poll(&entry, 1, 10) > 0) {
        const ssize_t n = ::read(master, block, sizeof block);
        // Zero or an error, such as after the last slave closes, ends this drain.
        if (n <= 0) return;
        text.append(block, static_cast<size_t>(n));
    }
}

// Points the descriptors at the file, when a path is given.
bool Redirected(std::initializer_list<int> fds, const std::string& path, int flags) {
    // An empty path leaves the descriptors inherited from this process.
    if (path.empty()) return true;
    const int opened = ::open(path.c_str(), flags, 0644);
    if (opened < 0) return false;
    for (const int fd : fds)
        if (::dup2(opened, fd) < 0) return false;
    return true;
}

}  // namespace

// Everything the child needs is made before the fork: another thread of the test (a server's) may
// hold the allocator's lock at that moment, and the child must not wait for it. The child makes
// system calls only.
struct StartedProgram::Process {
    // Stays -1 when the pseudo-terminal or the fork fails, so Running and Wait treat the program
    // as never started.
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
    // Once the child has called setpgid(0, 0) its group id equals pid, so kill(-pid) reaches the
    // whole group.
    bool group = false;
    int master = -1;
    std::string terminalText;

    ~Process() {
        if (master >= 0) ::close(master);
    }
    void Signal(int signal) const {
        // Falls back to the pid alone when signalling the group fails.
        if (!group || ::kill(-pid, signal) != 0) ::kill(pid, signal);
    }
    bool Reaped() {
        // waitpid with WNOHANG returns 0 while the child runs; any other result, -1 included,
        // counts as ended.
        if (!ended && ::waitpid(pid, &status, WNOHANG) != 0) ended = true;
        return ended;
    }
    void Kill() {
        // Nothing is signalled once the child is reaped or was never started.
        if (pid <= 0 || ended) return;
        Signal(SIGKILL);
        ::waitpid(pid, &status, 0);
        ended = true;
    }
};

StartedProgram::StartedProgram(const fs::path& program, const std::vector<std::string>& args,
                               const fs::path& outputFolder, const ProgramOptions& options)
    : process_(std::make_unique<Process>()), outputFolder_(outputFolder), options_(options) {
    // execv does not search PATH, so argv[0] is the located path.
    std::vector<std::string> words{Located(program).string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // A log takes the place of the folder's files. With neither, the child keeps this process's
    // stdout and stderr.
    const bool toFolder = options.log.empty() && !outputFolder.empty();
    const std::string log = options.log.string();
    const std::string out = toFolder ? (outputFolder / "stdout").string() : std::string();
    std::string err = toFolder ? (outputFolder / "stderr").string() : std::string();
    if (options.terminal) {
        process_->master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Returning before the fork leaves pid at -1.
        if (process_->master < 0 || ::grantpt(process_->master) != 0 || ::unlockpt(process_->master) != 0) return;
        // The slave's name is copied now, and the child opens it as its stderr.
        err = ::ptsname(process_->master);
    }
    // The slave already exists, so it is opened without creating or truncating.
    const int errFlags = options.terminal ? O_RDWR : O_WRONLY | O_CREAT | O_TRUNC;
    const rlim_t size = options.fileSizeLimit ? options.fileSizeLimit : RLIM_INFINITY;
    const rlimit limit{size, size};
    const std::string folder = options.workFolder.string();
    process_->group = options.processGroup;
    process_->pid = ::fork();
    // The parent and a failed fork both return here.
    if (process_->pid != 0) return;
    if (options.processGroup) ::setpgid(0, 0);
    // The signal comes when the thread that forked ends, not only when the whole process ends.
    if (options.endsWithStarter) ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // At most one of log and out is set, but err is also set with a terminal. For example, with
    // both log and terminal, stdout and stderr go to the log, and then stderr goes to the
    // pseudo-terminal.
    if (!Redirected({STDOUT_FILENO, STDERR_FILENO}, log, O_WRONLY | O_CREAT | O_APPEND) ||
        !Redirected({STDOUT_FILENO}, out, O_WRONLY | O_CREAT | O_TRUNC) || !Redirected({STDERR_FILENO}, err, errFlags))
        ::_exit(126);
    // Writes beyond the limit fail for the child, as on a full disk.
    if (options.fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

StartedProgram::~StartedProgram() { process_->Kill(); }

// Reaps when it can, so calling this also collects the exit status.
bool StartedProgram::Running() { return process_->pid > 0 && !process_->Reaped(); }

void StartedProgram::Kill() { process_->Kill(); }

void StartedProgram::Stop() {
    if (!Running()) return;
    process_->Signal(SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    // Polls every 10 ms for up to three seconds; Kill does nothing when the program already ended.
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    process_->Kill();
}

int StartedProgram::ExitCode() const {
    // A program ended by a signal yields -1.
    return process_->ended && WIFEXITED(process_->status) ? WEXITSTATUS(process_->status) : -1;
}

ProgramRun StartedProgram::Wait() {
    ProgramRun run;
    // A program that never started gives exitCode -1 and empty output.
    if (process_->pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!process_->Reaped()) {
        DrainTerminal(process_->master, process_->terminalText);
        // Kill blocks until the child is reaped, so the next Reaped ends the loop.
        if (std::chrono::steady_clock::now() > deadline) process_->Kill();
        else if (process_->master < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what was written just before the end.
    DrainTerminal(process_->master, process_->terminalText);
    run.exitCode = ExitCode();
    if (!options_.log.empty()) {
        run.out = ReadWholeFile(options_.log);
    } else if (!outputFolder_.empty()) {
        run.out = ReadWholeFile(outputFolder_ / "stdout");
        if (!options_.terminal) run.err = ReadWholeFile(outputFolder_ / "stderr");
    }
    // With a terminal, the stderr file was never written; what the terminal showed takes its
    // place.
    if (options_.terminal) run.err = process_->terminalText;
    return run;
}
