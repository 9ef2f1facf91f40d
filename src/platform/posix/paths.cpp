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

UString FullPathName(UStringView path) {
    const std::filesystem::path mapped = MapPath(path);
    if (mapped.is_absolute()) return UString(path);
    std::error_code ignored;  // without a current folder the path stays as it was given
    const std::filesystem::path full = std::filesystem::absolute(mapped, ignored);
    return full.empty() ? UString(path) : FromUtf8(full.string());
}

}  // namespace platform
