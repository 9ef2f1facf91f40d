#pragma once
// A server program the tests start on a loopback port and stop again: its output goes to a log
// file in its folder, and it is killed when the object goes, on every path.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "peers/loopback_port.h"
#include "peers/peer_folder.h"

class PeerProcess {
public:
    PeerProcess() = default;
    ~PeerProcess() { Stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts argv with standard output and error appended to log. Throws when it cannot.
    void Start(const std::vector<std::string>& argv, const std::filesystem::path& log);
    // Waits until something accepts connections on 127.0.0.1:port. False when the process
    // ended first or nothing came within the time.
    bool WaitForPort(std::uint16_t port, int timeoutMs);
    bool Running();
    void Stop();
    // The exit code of a process that ended by itself, or -1.
    int ExitCode() const { return exitCode_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

