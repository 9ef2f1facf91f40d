#pragma once
// A stand-in for wine on the search path while the object lives: it records the arguments it is
// started with, one a line, in <folder>/wine-args, so that tests see which Windows program a
// script starts and with which switches without starting it. Absent() takes every wine off the
// search path instead; Lingering records and then takes three seconds to end, as a program that is
// still at work does.
#include <filesystem>
#include <string>

class FakeWine {
public:
    enum class Kind { Recording, Absent, Lingering };
    FakeWine(const std::filesystem::path& folder, Kind kind = Kind::Recording);
    ~FakeWine();
    FakeWine(const FakeWine&) = delete;
    FakeWine& operator=(const FakeWine&) = delete;

    std::filesystem::path ArgsFile() const { return folder_ / "wine-args"; }

private:
    std::filesystem::path folder_;
    std::string oldPath_;
};
