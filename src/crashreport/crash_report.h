#pragma once
// One crash report: what a developer needs to find the failure, in a plain-text layout that
// reads well in a mail, an editor or a bug tracker.
#include <vector>

#include "base/ustring.h"
#include "crash_exception_info.h"

class TCrashReportModuleOptions;

struct TCrashReport {
    UString Program;         // the program's file name without its extension, e.g. "updater"
    UString ApplicationName; // the name people know it by
    UString Version;         // the build string of the program's file
    UString Computer;
    UString TimeUtc;         // "2026-12-12 20:41:07 UTC"
    UString ProjectID;
    TCrashExceptionInfo Info;
    // Whether the report reached its recipient: "not yet", "yes", or "no" and why.
    UString SendStatus = u"not yet";

    // The report's lines, without line ends.
    std::vector<UString> Lines() const;
    // The lines, each followed by CR LF.
    UString Text() const;
};

// Everything about this process and this exception, taken now.
TCrashReport BuildCrashReport(const TCrashExceptionInfo& info, const TCrashReportModuleOptions& options);

// The running program's file name without its folder ("updater", "updater.exe").
UString ProgramFileName();
// The same without its extension.
UString ProgramBaseName();
// The running program's build string ("FileVersion" of its version resource), or empty.
UString ProgramVersion();
