#pragma once
// The report file: "<program>.el" in the output folder, or in the reporter's own folder under the
// user's application-data folder when the output folder cannot be written. It holds the latest
// report only.
#include <vector>

#include "base/ustring.h"

struct TCrashReport;

class TCrashReportFile {
public:
    // outputPath as the options hold it: empty means the reporter's own folder; a relative
    // folder is taken from the program's folder.
    explicit TCrashReportFile(UStringView outputPath);

    // Writes the report, replacing the previous one, into the first folder that takes it. False
    // when none did; the report is then nowhere on disk, and Path() is empty.
    bool Write(const TCrashReport& report);
    // Removes the report, and the folders that were made for it, as long as they are empty.
    void Delete();
    // Where the last Write put the report.
    const UString& Path() const { return path_; }

    // The folders tried, in order.
    static UString OutputFolder(UStringView outputPath);
    static UString FallbackFolder();
    static UString FileName();

private:
    bool WriteInto(const UString& folder, const TCrashReport& report);

    UString outputFolder_;
    UString path_;
    std::vector<UString> createdFolders_;
};
