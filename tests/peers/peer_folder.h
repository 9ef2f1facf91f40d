#pragma once
// Folders of the tests' servers and of the tests that run programs: made for one use, removed
// with everything in them.
#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder, removed with everything in it.
class PeerFolder {
public:
    explicit PeerFolder(const std::string& name);
    ~PeerFolder();
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Removes everything inside folder (made if missing), keeping the folder itself and its rights.
void EmptyFolder(const std::filesystem::path& folder);
