/*
 * Runs a program to its end by starting a StartedProgram and waiting for it.
 */
#include "support/program_run.h"

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFolder, const ProgramOptions& options) {
    return StartedProgram(program, args, outputFolder, options).Wait();
}
