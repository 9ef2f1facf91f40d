#pragma once
// A program of the build run as a user runs it from a command line: its exit code and what it
// wrote to standard output and error.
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
    std::string out;
    std::string err;
};

// A running program, its standard output and error kept in files of outputFolder, started in the
// current folder workFolder (this process's own when empty). It is killed if it still runs when
// the object goes.
class StartedProgram {
public:
    StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& outputFolder, const std::filesystem::path& workFolder = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Waits for its end, killing it when it runs longer than a minute.
    ProgramRun Wait();
    // Ends it at once, as a user ending the task does: it gets no chance to clean up.
    void Kill();

private:
    struct Process;
    std::unique_ptr<Process> process_;
    std::filesystem::path outputFolder_;
};

// Starts program and waits for its end.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFolder, const std::filesystem::path& workFolder = {});
