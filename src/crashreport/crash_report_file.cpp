/*
 * Resolves the output folder once, when constructed, then writes the report as UTF-8 into that
 * folder or, failing that, into a fallback folder under application data. Write and Delete share
 * the remembered path and the list of folders made along the way. A successful write removes a
 * report an earlier call left in the other folder. Delete removes the file, then those folders in
 * reverse of the order they were recorded.
 */
#include "crash_report_file.h"

#include <span>

#include "base/exception.h"
#include "crash_report.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/module.h"

namespace {

// A leading slash or backslash, or a colon in second place as in "C:", counts as absolute.
bool IsAbsolute(UStringView path) {
    if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) return true;
    return path.size() >= 2 && path[1] == u':';
}

// The separator is added only to a non-empty folder that lacks one: "a" plus "b" gives "a\b", and
// "a/" plus "b" gives "a/b".
UString Join(UStringView folder, UStringView name, char16_t separator) {
    UString path(folder);
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += separator;
    return path + UString(name);
}

}  // namespace

TCrashReportFile::TCrashReportFile(UStringView outputPath) : outputFolder_(OutputFolder(outputPath)) {}

UString TCrashReportFile::OutputFolder(UStringView outputPath) {
    if (outputPath.empty() || IsAbsolute(outputPath)) return UString(outputPath);
    const UString program = platform::ModuleFileName();
    const size_t slash = program.find_last_of(u"/\\");
    if (slash == UString::npos) return UString(outputPath);
    return Join(program.substr(0, slash), outputPath, program[slash]);
}

UString TCrashReportFile::FallbackFolder() { return platform::AppDataFolder() + u"\\vorl Updater\\CrashReports"; }

UString TCrashReportFile::FileName() { return ProgramBaseName() + u".el"; }

bool TCrashReportFile::Write(const TCrashReport& report) {
    if (!outputFolder_.empty() && WriteInto(outputFolder_, report)) return true;
    if (WriteInto(FallbackFolder(), report)) return true;
    path_.clear();
    return false;
}

bool TCrashReportFile::WriteInto(const UString& folder, const TCrashReport& report) {
    if (!platform::ForceDirectories(folder, &createdFolders_)) return false;
    const UString path = Join(folder, FileName(), u'\\');
    const std::string bytes = ToUtf8(report.Text());
    try {
        platform::WriteFileBytes(path, std::as_bytes(std::span(bytes)));
    } catch (const EStreamError&) {
        return false;
    }
    // The previous report may sit in the other folder; only the latest one is kept.
    if (!path_.empty() && path_ != path) platform::DeleteFile(path_);
    path_ = path;
    return true;
}

// A report that went out leaves the disk as it found it.
void TCrashReportFile::Delete() {
    if (!path_.empty()) platform::DeleteFile(path_);
    path_.clear();
    for (auto folder = createdFolders_.rbegin(); folder != createdFolders_.rend(); ++folder)
        platform::RemoveEmptyFolder(*folder);
    createdFolders_.clear();
}
