#include "CommandScript.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// The command processor reads "%" as the start of a variable; doubled, it stands for itself.
UString ForCommandScript(UStringView line) {
    UString out;
    for (const char16_t c : line) out += c == u'%' ? UString(u"%%") : UString(1, c);
    return out;
}

}  // namespace

UString ScriptablePath(UStringView scriptPath, UStringView path) {
    if (FromAnsi(ToAnsi(path)) != path) {
        throw EFCreateError(Format(u"Cannot create file \"%s\". The path \"%s\" holds characters that code page "
                                   u"1252 of the command script cannot represent.",
                                   {platform::FullPathName(scriptPath), path}));
    }
    return UString(path);
}

void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines) {
    std::vector<UString> escaped;
    escaped.reserve(lines.size());
    for (const UString& line : lines) escaped.push_back(ForCommandScript(line));
    platform::WriteTextLines(scriptPath, escaped);
}

void RunCommandScript(platform::WindowHandle owner, UStringView scriptPath) {
    platform::ShellExecute(owner, u"runas", scriptPath, u"", u"", platform::SW_SHOWNORMAL);
}
