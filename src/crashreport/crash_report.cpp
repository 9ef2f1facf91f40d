#include "crash_report.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/utc_time.h"
#include "crash_options.h"
#include "platform/computer_name.h"
#include "platform/module.h"
#include "platform/version_info.h"

namespace {

UString Field(UStringView name, UStringView value) {
    UString line(name);
    line.resize(14, u' ');
    return line + u": " + UString(value);
}

UString Rule(size_t length, char16_t c) { return UString(length, c); }

UString NowUtc() {
    const TUtcTime utc = ToUtcTime(UnixTimeNow());
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.Year, utc.Month, utc.Day, utc.Hour,
                  utc.Minute, utc.Second);
    return FromUtf8(text);
}

UString ThisComputer() {
    std::array<char16_t, 256> buffer{};
    std::uint32_t size = 256;
    return platform::GetComputerName(buffer, size) ? UString(buffer.data()) : UString(u"(unknown)");
}

// A message's lines; the first follows its field name, the rest are indented under it.
void AddMessage(std::vector<UString>& lines, UStringView message) {
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t end = message.find(u'\n', start);
        UString line(message.substr(start, end == UStringView::npos ? UStringView::npos : end - start));
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(first ? Field(u"Message", line) : Rule(16, u' ') + line);
        first = false;
        if (end == UStringView::npos) break;
        start = end + 1;
    }
}

}  // namespace

UString ProgramFileName() {
    const UString path = platform::ModuleFileName();
    const size_t slash = path.find_last_of(u"/\\");
    return slash == UString::npos ? path : path.substr(slash + 1);
}

UString ProgramBaseName() {
    UString name = ProgramFileName();
    const size_t dot = name.rfind(u'.');
    if (dot != UString::npos && dot > 0) name.resize(dot);
    return name.empty() ? UString(u"program") : name;
}

UString ProgramVersion() {
    const UString self = platform::ModuleFileName();
    const std::uint32_t size = platform::GetFileVersionInfoSize(self);
    if (size == 0) return {};
    std::vector<std::byte> block(size);
    if (!platform::GetFileVersionInfo(self, size, block.data())) return {};
    const void* value = nullptr;
    std::uint32_t length = 0;
    if (!platform::VerQueryValue(block.data(), u"\\StringFileInfo\\0C0904E4\\FileVersion", &value, &length)) return {};
    UString text(static_cast<const char16_t*>(value), length);
    if (const size_t nul = text.find(u'\0'); nul != UString::npos) text.resize(nul);
    return text;
}

TCrashReport BuildCrashReport(const TCrashExceptionInfo& info, const TCrashReportModuleOptions& options) {
    return TCrashReport{ProgramBaseName(), options.Value(crash_option::ApplicationName), ProgramVersion(),
                        ThisComputer(),    NowUtc(), options.Value(crash_option::ProjectID), info};
}

std::vector<UString> TCrashReport::Lines() const {
    const UString title = ApplicationName + u" error report";
    std::vector<UString> lines{title, Rule(title.size(), u'=')};
    lines.push_back(Field(u"Program", Program + (Version.empty() ? UString() : u" " + Version)));
    lines.push_back(Field(u"Computer", Computer));
    lines.push_back(Field(u"Time", TimeUtc));
    lines.push_back(Field(u"Report ID", Info.BugID));
    lines.push_back(Field(u"Project", ProjectID));
    lines.push_back(Field(u"Sent", SendStatus));
    lines.insert(lines.end(), {u"", u"Exception", Rule(9, u'-')});
    lines.push_back(Field(u"Class", Info.ExceptionClass));
    AddMessage(lines, Info.ExceptionMessage);
    lines.push_back(Field(u"Address", Info.ExceptionAddress));
    lines.insert(lines.end(), {u"", u"Call stack (innermost first)", Rule(28, u'-')});
    for (size_t i = 0; i < Info.CallStack.size(); ++i) {
        UString number = u"#" + FromUtf8(std::to_string(i));
        number.resize(4, u' ');
        lines.push_back(number + Info.CallStack[i]);
    }
    if (Info.CallStack.empty()) lines.push_back(u"(not recorded)");
    return lines;
}

UString TCrashReport::Text() const {
    UString text;
    for (const UString& line : Lines()) text += line + u"\r\n";
    return text;
}
