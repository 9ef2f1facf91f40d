#include "crash_dialogs.h"

#include "base/text_lines.h"
#include "crash_message_box.h"
#include "crash_report.h"

bool TMSClassicDialog::Ask(const TCrashReport& report, UStringView reportPath) {
    std::vector<UString> lines{report.ApplicationName + u" has met a problem it could not handle:", u""};
    for (const UString& line : ShownLines(report.Info.ExceptionMessage.empty() ? UString(u"(no message)")
                                                                               : report.Info.ExceptionMessage))
        lines.push_back(line);
    lines.push_back(u"");
    if (reportPath.empty()) {
        lines.push_back(u"The error report could not be saved.");
    } else {
        lines.push_back(u"The error report was saved as:");
        lines.push_back(UString(reportPath));
    }
    ShowErrorBox(report.ApplicationName, lines);
    return true;
}

std::unique_ptr<TCrashDialog> CreateCrashDialog(UStringView className) {
    if (className == u"TMSClassicDialog") return std::make_unique<TMSClassicDialog>();
    return std::make_unique<TNullDialog>();
}
