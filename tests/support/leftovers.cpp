#include "support/leftovers.h"

namespace fs = std::filesystem;

namespace {

// Where the program keeps its temporary files: the prefix's own folder here; on Windows the
// system's folder for temporary files, which every process of the machine shares.
fs::path TempRoot([[maybe_unused]] const fs::path& prefix) {
#ifdef _WIN32
    return fs::temp_directory_path() / "vorl-updater";
#else
    return prefix / "temp";
#endif
}

}  // namespace

std::vector<std::string> TemporaryFilesIn(const fs::path& prefix) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(TempRoot(prefix), ignored), end; it != end; it.increment(ignored))
        if (it->is_regular_file(ignored) && it->path().filename() != "lock") found.push_back(it->path().string());
    return found;
}
