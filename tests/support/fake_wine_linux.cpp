/*
 * Puts a shell script named wine first on PATH, in <folder>/fake-bin. It records its arguments one
 * per line in the args file and, when Lingering, sleeps three seconds. Absent sets PATH to an
 * empty-bin folder alone. The script sets no exit status, so it ends with its last command's
 * status.
 */
#include "support/fake_wine.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path Bin(const fs::path& folder, FakeWine::Kind kind) {
    return folder / (kind == FakeWine::Kind::Absent ? "empty-bin" : "fake-bin");
}

// Absent: the folders the tests' own tools live in, none of which holds wine.
std::string SearchPath(const fs::path& folder, FakeWine::Kind kind) {
    const char* path = std::getenv("PATH");
    const std::string bin = Bin(folder, kind).string();
    return kind == FakeWine::Kind::Absent ? bin : bin + ":" + (path ? path : "");
}

}  // namespace

FakeWine::FakeWine(const fs::path& folder, Kind kind) : folder_(folder), path_("PATH", SearchPath(folder, kind)) {
    const fs::path bin = Bin(folder, kind);
    fs::create_directories(bin);
    if (kind == Kind::Absent) return;
    std::ofstream(bin / "wine") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ArgsFile().string() << "'\n"
                                << (kind == Kind::Lingering ? "sleep 3\n" : "");
    fs::permissions(bin / "wine", fs::perms::owner_all);
}
