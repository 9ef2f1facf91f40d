#pragma once
// Programs a test starts: the build's own, run as a user runs them from a command line, and the
// servers and tools of this machine. Their exit code and what they wrote to standard output and
// error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// How the file names of programs end: a module's name, which mail subjects and reports show, is
// its file name.
#ifdef _WIN32
inline constexpr const char* kProgramExtension = ".exe";
#else
inline constexpr const char* kProgramExtension = "";
#endif

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end by itself
    std::string out;    // with a log, the log
    std::string err;    // with a terminal, what the terminal showed
};

// What a program is started under besides its arguments. The ones marked Linux are refused
// elsewhere (std::logic_error): only Linux tests put a program under them.
struct ProgramOptions {
    // Its current folder; this process's own when empty.
    std::filesystem::path workFolder;
    // Standard output and error both appended to this file, instead of a file each in the output
    // folder.
    std::filesystem::path log;
    // Linux: standard error is a pseudo-terminal, as in a user's terminal window.
    bool terminal = false;
    // Linux: no file it writes may grow beyond this many bytes (0: no limit), a full disk's stand-in.
    std::uint64_t fileSizeLimit = 0;
    // Linux: it leads a process group of its own, and ending it ends the helpers it started too.
    bool processGroup = false;
    // Linux: it is ended when the thread that started it ends, however that ends, so that a test
    // killed for taking too long leaves nothing running.
    bool endsWithStarter = false;
};

// A running program, started in the current folder workFolder, its standard output and error kept
// in files of outputFolder, or this process's own when outputFolder is empty. program is a path,
// or on Linux a bare name looked up in PATH. It is killed if it still runs when the object goes.
class StartedProgram {
public:
    StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& outputFolder, const ProgramOptions& options = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Whether it still runs; never waits.
    bool Running();
    // Waits for its end, killing it when it runs longer than a minute.
    ProgramRun Wait();
    // Asks it to end as a system shutting down does, and kills it when it has not within three
    // seconds.
    void Stop();
    // Ends it at once, as a user ending the task does: it gets no chance to clean up.
    void Kill();
    // The exit code once it has ended by itself, else -1.
    int ExitCode() const;

private:
    struct Process;
    std::unique_ptr<Process> process_;
    std::filesystem::path outputFolder_;
    ProgramOptions options_;
};

// Starts program and waits for its end.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFolder, const ProgramOptions& options = {});
