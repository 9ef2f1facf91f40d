#include "support/leftovers.h"

namespace fs = std::filesystem;

std::vector<std::string> TemporaryFilesIn(const fs::path& prefix) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(prefix / "temp", ignored), end; it != end; it.increment(ignored))
        if (it->is_regular_file(ignored) && it->path().filename() != "lock") found.push_back(it->path().string());
    return found;
}
