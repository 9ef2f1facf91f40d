#include "support/temp_prefix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempPrefix::TempPrefix() {
    std::string pattern = (fs::temp_directory_path() / "vorl-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const char* old = std::getenv("VORL_PREFIX");
    hadPrefix_ = old != nullptr;
    if (old) oldPrefix_ = old;
    setenv("VORL_PREFIX", path_.c_str(), 1);
}

TempPrefix::~TempPrefix() {
    if (hadPrefix_) setenv("VORL_PREFIX", oldPrefix_.c_str(), 1);
    else unsetenv("VORL_PREFIX");
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

fs::path TempPrefix::Drive(char letter) const {
    fs::path drive = path_ / (std::string("drive_") + letter);
    fs::create_directories(drive);
    return drive;
}

CurrentFolder::CurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
    fs::create_directories(folder);
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() { fs::current_path(old_); }

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
