/*
 * Writes the fake program as a shell script in <folder>/fake-bin. The script writes each argument
 * on its own line to the args file, sleeps three seconds when Lingering, and exits with exitCode.
 * PATH is changed in the initializer, whose SearchPath also creates the folder.
 */
#include "support/fake_program.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path BinFolder(const fs::path& folder, FakeProgram::Kind kind) {
    return folder / (kind == FakeProgram::Kind::Absent ? "empty-bin" : "fake-bin");
}

}  // namespace

FakeProgram::FakeProgram(const fs::path& folder, const std::string& name, Kind kind, int exitCode)
    : folder_(folder), name_(name), path_("PATH", SearchPath(BinFolder(folder, kind), kind)) {
    if (kind == Kind::Absent) return;
    const fs::path program = BinFolder(folder, kind) / name;
    // The > overwrites, so the args file holds only the latest start's arguments.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ArgsFile().string() << "'\n"
                           << (kind == Kind::Lingering ? "sleep 3\n" : "") << "exit " << exitCode << "\n";
    fs::permissions(program, fs::perms::owner_all);
}

// The folder first, before the search path as it was; for an absent program the folder alone,
// which holds nothing.
std::optional<std::string> FakeProgram::SearchPath(const fs::path& bin, Kind kind) {
    fs::create_directories(bin);
    // Absent leaves PATH as the empty folder alone, so no program is found.
    if (kind == Kind::Absent) return bin.string();
    const char* path = std::getenv("PATH");
    return bin.string() + ":" + (path ? path : "");
}
