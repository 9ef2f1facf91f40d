#include "platform/paths.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path DefaultPrefix() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "vorl-updater";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local/share/vorl-updater";
}

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Appends the "\"- or "/"-separated names of a Windows path; empty names collapse as Windows
// does with doubled separators.
void AppendNames(fs::path& out, UStringView rest) {
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of(u"\\/", start);
        if (end == UStringView::npos) end = rest.size();
        if (end > start) out /= ToUtf8(rest.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

fs::path Prefix() {
    const char* configured = std::getenv("VORL_PREFIX");
    fs::path prefix = configured && *configured ? fs::path(configured) : DefaultPrefix();
    std::error_code ignored;  // a prefix that cannot be made shows up at the first file it should hold
    fs::create_directories(prefix, ignored);
    return prefix;
}

fs::path MapPath(UStringView windowsPath) {
    if (windowsPath.size() >= 2 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == u':') {
        const char letter = static_cast<char>(windowsPath[0] | 0x20);
        fs::path out = Prefix() / (std::string("drive_") + letter);
        AppendNames(out, windowsPath.substr(2));
        return out;
    }
    if (windowsPath.starts_with(u"\\\\")) {  // a share: \\server\share\...
        fs::path out = Prefix() / "unc";
        AppendNames(out, windowsPath.substr(2));
        return out;
    }
    if (windowsPath.starts_with(u"\\")) {  // the root of the current drive, which is C: here
        fs::path out = Prefix() / "drive_c";
        AppendNames(out, windowsPath);
        return out;
    }
    fs::path out = windowsPath.starts_with(u"/") ? fs::path("/") : fs::path();
    AppendNames(out, windowsPath);
    return out;
}

namespace {

// The current folder as the program sees it.
UString CurrentFolder() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return u".";
    const fs::path prefix = fs::weakly_canonical(Prefix(), error);
    const fs::path inside = error ? fs::path() : current.lexically_relative(prefix);
    const std::string first = inside.empty() ? std::string() : inside.begin()->string();
    if (first.size() != 7 || !first.starts_with("drive_")) return FromUtf8(current.string());
    UString folder{static_cast<char16_t>(first[6] & ~0x20), u':'};
    for (auto name = std::next(inside.begin()); name != inside.end(); ++name) folder += u"\\" + FromUtf8(name->string());
    return folder.size() == 2 ? folder + u"\\" : folder;
}

// A path of this machine: its backslashes are separators too (MapPath), shown as "/".
UString InThisMachinesForm(UStringView path) {
    UString out(path);
    for (char16_t& c : out)
        if (c == u'\\') c = u'/';
    return out;
}

}  // namespace

UString FullPathName(UStringView windowsPath) {
    const bool fromDriveRoot = windowsPath.size() >= 3 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == u':' &&
                               (windowsPath[2] == u'\\' || windowsPath[2] == u'/');
    if (fromDriveRoot || windowsPath.starts_with(u"\\\\")) return UString(windowsPath);
    if (windowsPath.starts_with(u"/")) return InThisMachinesForm(windowsPath);
    if (windowsPath.starts_with(u"\\")) return u"C:" + UString(windowsPath);
    UString folder = CurrentFolder();
    // A folder outside the drives is named as this machine names it, and so is the rest: one
    // kind of separator in one path.
    if (folder.starts_with(u"/"))
        return InThisMachinesForm(folder + (folder.ends_with(u'/') ? u"" : u"/") + UString(windowsPath));
    if (!folder.ends_with(u'\\')) folder += u'\\';
    return folder + UString(windowsPath);
}

}  // namespace platform
