#pragma once
// Starting programs of this machine: detached ones nobody waits for, and children a caller waits
// for.
#include <sys/types.h>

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

// Starts argv[0] (a full path) as a child of this process, in a session of its own with no
// standard streams, and returns its process id once it runs that program; the caller must wait
// for it. workingFolder empty keeps the current one. When it cannot be started, returns -1 with
// errno saying why (the program missing or not executable included).
pid_t SpawnChild(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder);

}  // namespace platform
