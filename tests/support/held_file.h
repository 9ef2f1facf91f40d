#pragma once
// A file that no command script can replace or delete while the object lives, as a component that
// is running is held by its program.
#include <filesystem>
#include <memory>
#include <string>

class StartedProgram;
class TempPrefix;

class HeldFile {
public:
    // Windows: a program of the fixtures holds the file open with no sharing. Linux, where the
    // tests run as root and a read-only file or folder stops nothing: the file is made immutable,
    // which needs the right to do so and a file system that keeps the flag (a folder held so
    // keeps its entries as they are).
    // What the holding program writes goes into the prefix.
    HeldFile(const std::filesystem::path& file, const TempPrefix& prefix);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Empty when the file is held; otherwise why this machine cannot hold it.
    const std::string& Refused() const { return refused_; }

private:
    std::filesystem::path file_;
    std::string refused_;
    std::unique_ptr<StartedProgram> holder_;  // Windows only
};
