#pragma once
// A stand-in for a program of this machine (wine, the desktop's opener) first on the search path
// while the object lives: it records the arguments it is started with, one a line, in
// <folder>/<name>-args, so that tests see what the program would have been asked to do without
// starting it. Absent takes every program off the search path instead; Lingering records and then
// takes three seconds to end, as a program that is still at work does. A program that records
// ends with exitCode.
#include <filesystem>
#include <optional>
#include <string>

#include "support/environment.h"

class FakeProgram {
public:
    enum class Kind { Recording, Absent, Lingering };
    FakeProgram(const std::filesystem::path& folder, const std::string& name, Kind kind = Kind::Recording,
                int exitCode = 0);
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    std::filesystem::path ArgsFile() const { return folder_ / (name_ + "-args"); }

private:
    static std::optional<std::string> SearchPath(const std::filesystem::path& bin, Kind kind);
    std::filesystem::path folder_;
    std::string name_;
    ChangedVariable path_;
};
