/*
 * Writes lines as a batch script in the OEM code page and runs it elevated through the shell.
 * ScriptablePath checks that a path survives the OEM round trip before a line carries it.
 * WriteCommandScript escapes every "%" and writes the file in one piece. RunCommandScript and
 * StartCommandScript both go through Start, which repaints the owner before the elevation prompt.
 * Only RunCommandScript waits, and it stops waiting when the script ends or the limit passes.
 */
#include "CommandScript.h"

#include <span>
#include <string>

#include "base/format.h"
#include "platform/files.h"
#include "platform/oem_codepage.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "ui/application.h"
#include "ui/form.h"

namespace {

// The command processor reads "%" as the start of a variable; doubled, it stands for itself.
UString ForCommandScript(UStringView line) {
    UString out;
    // Each character is copied as it is, except "%": "50%" becomes "50%%".
    for (const char16_t c : line) out += c == u'%' ? UString(u"%%") : UString(1, c);
    return out;
}

UString Count(std::int64_t n, UStringView unit) {
    // 1 gives "1 minute", while 0 and 2 both take the plural, as in "0 minutes" and "2 minutes".
    return FromUtf8(std::to_string(n)) + u" " + UString(unit) + (n == 1 ? u"" : u"s");
}

// "5 minutes", or in seconds where minutes would not be exact.
UString DurationText(std::chrono::milliseconds limit) {
    // Partial seconds round up. 90500 ms gives 91, so "91 seconds". 300000 ms gives 300, so "5
    // minutes". 0 ms gives "0 seconds".
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    return seconds % 60 == 0 && seconds > 0 ? Count(seconds / 60, u"minute") : Count(seconds, u"second");
}

platform::ShellProcess Start(ui::TForm& owner, UStringView scriptPath) {
    // The prompt may take the screen before the wait paints anything: the log is shown first.
    owner.Repaint();
    return platform::RunElevated(owner.Handle(), scriptPath, platform::SW_SHOWNORMAL);
}

}  // namespace

UString ScriptablePath(UStringView scriptPath, UStringView path) {
    // A character the OEM page lacks comes back as a different one, so any mismatch means the
    // script would name another file.
    if (platform::FromOem(platform::ToOem(path)) != path) {
        throw EFCreateError(Format(u"Cannot create file \"%s\". The path \"%s\" holds characters that code page "
                                   u"%d of the command script cannot represent.",
                                   {platform::FullPathName(scriptPath), path,
                                    static_cast<std::int64_t>(platform::OemCodePage())}));
    }
    return UString(path);
}

void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines) {
    std::string text;
    for (const UString& line : lines) text += platform::ToOem(ForCommandScript(line)) + "\r\n";
    platform::WriteFileBytes(scriptPath, std::as_bytes(std::span(text)));
}

std::uint32_t RunCommandScript(ui::TForm& owner, UStringView scriptPath, std::chrono::milliseconds limit,
                               UStringView unconfirmed) {
    platform::ShellProcess script = Start(owner, scriptPath);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The predicate is polled while the windows are painted, and the wait ends once it returns
    // true.
    ui::Application().Widgets().PaintWhileWaiting(
        [&] { return script.Ended() || std::chrono::steady_clock::now() >= deadline; });
    // There is no exit code while the script is still running, so reaching here past the deadline
    // means the script has not confirmed its work.
    if (const auto exitCode = script.ExitCode()) return *exitCode;
    throw ECommandScriptError(Format(u"The command script \"%s\" has not finished after %s: %s is not confirmed.",
                                     {platform::FullPathName(scriptPath), DurationText(limit), unconfirmed}));
}

// The process handle Start returns is dropped, and the script goes on running by itself.
void StartCommandScript(ui::TForm& owner, UStringView scriptPath) { Start(owner, scriptPath); }
