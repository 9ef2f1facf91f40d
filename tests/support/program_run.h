#pragma once
// A program of the build run to its end as a user runs it from a command line: its exit code and
// what it wrote to standard output and error.
#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end by itself
    std::string out;
    std::string err;
};

// How the file names of programs end: a module's name, which mail subjects and reports show, is
// its file name.
#ifdef _WIN32
inline constexpr const char* kProgramExtension = ".exe";
#else
inline constexpr const char* kProgramExtension = "";
#endif

// Runs program with args, its standard output and error kept in files of outputFolder, in the
// current folder workFolder (this process's own when empty). It is ended when it runs longer than
// a minute.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFolder, const std::filesystem::path& workFolder = {});
