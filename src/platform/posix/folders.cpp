#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace platform {

namespace {

// The user's name as the prefix knows it: the login name, else the account of this process.
std::string UserName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    return "user";
}

}  // namespace

UString AppDataFolder() { return u"C:\\users\\" + FromUtf8(UserName()) + u"\\AppData\\Roaming"; }

bool ForceDirectories(UStringView path, std::vector<UString>* created) {
    const std::filesystem::path folder = MapPath(path);
    std::error_code error;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, error); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (created)
        for (auto p = missing.rbegin(); p != missing.rend(); ++p)
            if (std::filesystem::is_directory(*p, error)) created->push_back(FromUtf8(p->string()));
    return std::filesystem::is_directory(folder, error);
}

bool RemoveEmptyFolder(UStringView path) {
    std::error_code error;
    std::filesystem::remove(MapPath(path), error);  // refuses a folder that is not empty
    return !std::filesystem::exists(MapPath(path), error);
}

}  // namespace platform
