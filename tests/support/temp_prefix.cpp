/*
 * Gives each test a prefix folder with a random name under the system's temporary folder and
 * points VORL_PREFIX at it through a ChangedVariable. Settings are cleared when the prefix comes
 * and again when it goes, and the folder is then removed. Drive and WindowsPath name places inside
 * the prefix. CurrentFolder and the whole-file helpers are small tools the tests use alongside it.
 */
#include "support/temp_prefix.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "support/workstation.h"

namespace fs = std::filesystem;

namespace {

// A new folder of a name no other test run picks.
fs::path MakeUniqueFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false for a name that exists, so a clash draws another name, up to
    // 100 times before throwing.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "vorl-test-" << std::hex << random();
        const fs::path folder = fs::temp_directory_path() / name.str();
        if (fs::create_directory(folder)) return folder;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace

// path_ is declared before variable_, so it is already set when variable_ reads it.
TempPrefix::TempPrefix() : path_(MakeUniqueFolder()), variable_("VORL_PREFIX", path_.string()) {
    // On Windows the settings live in the real registry of the current user: each test starts
    // without them and leaves none behind, as a fresh prefix does here.
    ForgetSettings();
}

TempPrefix::~TempPrefix() {
    ForgetSettings();
    std::error_code ignored;
    // Owner rights are added first so that remove_all can delete what a test made read-only.
    // Errors are ignored because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

fs::path TempPrefix::Drive(char letter) const {
    fs::path drive = path_ / (std::string("drive_") + letter);
    fs::create_directories(drive);
    return drive;
}

std::u16string TempPrefix::WindowsPath(char letter, std::u16string_view rest) const {
#ifdef _WIN32
    std::u16string path = Drive(letter).u16string();
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path + u"\\" + std::u16string(rest);
#else
    // Clearing bit 0x20 makes an ASCII letter upper case, so 'd' with u"dl" gives u"D:\dl".
    return std::u16string{static_cast<char16_t>(letter & ~0x20), u':', u'\\'} + std::u16string(rest);
#endif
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
