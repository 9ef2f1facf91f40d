#include "support/program_run.h"

#include "support/temp_prefix.h"

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFolder, const std::filesystem::path& workFolder) {
    return StartedProgram(program, args, outputFolder, workFolder).Wait();
}
