#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The full path of a program: as given when it holds a "/", else found along PATH.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Starts argv[0] (a full path) in a process of its own session, with no standard streams, and
// returns without waiting for it; nobody waits for it, so it leaves no zombie behind.
// workingFolder empty keeps the current one. False only when the process could not be made.
bool SpawnDetached(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder);

}  // namespace platform
