#pragma once
// Files a test lays out on the workstation's drive C: (installed components, Start menu shortcuts)
// and the wait for the command scripts the program starts to change them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempPrefix;

// Drive C: as the program sees it: the prefix's drive_c here; on Windows the real drive C:, which
// every test of the run shares, so whatever this object laid out is removed again when it goes
// (files a script wrote in a folder it made included).
class DriveCFiles {
public:
    explicit DriveCFiles(const TempPrefix& prefix);
    ~DriveCFiles();
    DriveCFiles(const DriveCFiles&) = delete;
    DriveCFiles& operator=(const DriveCFiles&) = delete;

    // The file at C:\rest; rest uses "/" ("Program Files (x86)/vorl/plx/plx.exe").
    std::filesystem::path Path(std::string_view rest) const;
    void Write(std::string_view rest, const std::string& bytes);

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> laidOut_;  // the outermost folder made, or the file written
};

// Waits (boundedly) until count command scripts the program started have finished, and returns
// the Linux command processor's trace (its cmd.log). On Windows the real command processor keeps
// none: the wait ends when no process this one started still runs but waitingForAKey scripts
// stopped at a "pause" (which the Linux stand-in passes), and the trace is empty.
std::string WaitForScripts(const TempPrefix& prefix, std::size_t count, std::size_t waitingForAKey = 0);
