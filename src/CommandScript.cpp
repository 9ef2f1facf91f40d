#include "CommandScript.h"

#include "platform/files.h"

namespace {

// The command processor reads "%" as the start of a variable; doubled, it stands for itself.
UString ForCommandScript(UStringView line) {
    UString out;
    for (const char16_t c : line) out += c == u'%' ? UString(u"%%") : UString(1, c);
    return out;
}

}  // namespace

void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines) {
    std::vector<UString> escaped;
    escaped.reserve(lines.size());
    for (const UString& line : lines) escaped.push_back(ForCommandScript(line));
    platform::WriteTextLines(scriptPath, escaped);
}

void RunCommandScript(platform::WindowHandle owner, UStringView scriptPath) {
    platform::ShellExecute(owner, u"runas", scriptPath, u"", u"", platform::SW_SHOWNORMAL);
}
