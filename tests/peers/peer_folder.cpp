/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it with all its
 * contents when the PeerFolder goes; EmptyFolder clears what is inside a folder but keeps the
 * folder.
 */
#include "peers/peer_folder.h"

#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

PeerFolder::PeerFolder(const std::string& name) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The suffix is random below 10^9, and create_directory returns false when the name
        // already exists, so a clash just tries another name, up to 100 times.
        const fs::path candidate = fs::temp_directory_path() / ("vorl-" + name + "-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no folder of its own for " + name + " in " + fs::temp_directory_path().string());
}

PeerFolder::~PeerFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void EmptyFolder(const fs::path& folder) {
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}
