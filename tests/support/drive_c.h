#pragma once
// Files a test lays out on the workstation's drive C: (installed components, Start menu shortcuts).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempPrefix;

// Drive C: as the program sees it: the prefix's drive_c here; on Windows the real drive C:, which
// every test of the run shares, so whatever this object laid out is removed again when it goes
// (files the install helper wrote in a folder it made included).
class DriveCFiles {
public:
    explicit DriveCFiles(const TempPrefix& prefix);
    ~DriveCFiles();
    DriveCFiles(const DriveCFiles&) = delete;
    DriveCFiles& operator=(const DriveCFiles&) = delete;

    // The file at C:\rest; rest uses "/" ("Program Files (x86)/vorl/plx/plx.exe").
    std::filesystem::path Path(std::string_view rest) const;
    void Write(std::string_view rest, const std::string& bytes);
    // The program will make C:\rest (a first install makes its component's folder): it is removed
    // with the rest, from the outermost folder it makes.
    void WillMake(std::string_view rest);

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> laidOut_;  // the outermost folder made, or the file written
};
