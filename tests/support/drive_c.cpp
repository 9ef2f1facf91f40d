/*
 * Lays out files under drive C: (the prefix's drive folder off Windows) and records, for each
 * write, the outermost folder it created, or else the file itself. The destructor removes these
 * newest first and ignores errors.
 */
#include "support/drive_c.h"

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

DriveCFiles::DriveCFiles([[maybe_unused]] const TempPrefix& prefix) {
#ifdef _WIN32
    root_ = "C:/";
#else
    root_ = prefix.Drive('c');
#endif
}

DriveCFiles::~DriveCFiles() {
    std::error_code ignored;
    for (auto it = laidOut_.rbegin(); it != laidOut_.rend(); ++it) fs::remove_all(*it, ignored);
}

fs::path DriveCFiles::Path(std::string_view rest) const { return root_ / fs::u8path(rest); }

void DriveCFiles::Write(std::string_view rest, const std::string& bytes) {
    WillMake(rest);
    WriteWholeFile(Path(rest), bytes);
}

void DriveCFiles::WillMake(std::string_view rest) {
    const fs::path file = Path(rest);
    fs::path outermost = file;
    // For a/b/f.txt where only a exists, outermost ends as a/b.
    for (fs::path folder = file.parent_path(); !fs::exists(folder); folder = folder.parent_path()) outermost = folder;
    laidOut_.push_back(outermost);
}
