#pragma once
// A server the tests talk to. On Linux each object starts its own, in a folder of its own, and
// stops it when it goes. The Windows test program cannot stop a Linux program it starts, so there
// the Linux side starts one of each for the whole run (tests/peers/serve_peers.py) and announces it
// in VORL_PEER_<NAME>=PORT:FOLDER; the object attaches to it and the peer clears what the last
// test left.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PeerServer {
public:
    // name: the server's program name, e.g. "nginx". Throws on Windows when it was not announced.
    explicit PeerServer(const std::string& name);
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // True when the server outlives the object and serves every test of the run.
    bool Shared() const;
    std::uint16_t Port() const;
    // Its folder, as this program names it.
    const std::filesystem::path& Folder() const;
    // How the server's own program names a path below Folder().
    std::string ServerPath(const std::filesystem::path& below) const;
    // Starts the server with the command line argv gives for a port, standard output and error
    // appended to log; on another free port when the chosen one was taken meanwhile, or only on
    // fixedPort when one is given. Throws with the log's text when it does not come up. Never
    // called on a shared server.
    void Launch(const std::function<std::vector<std::string>(std::uint16_t port)>& argv, const std::filesystem::path& log,
                std::uint16_t fixedPort = 0);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The full path of a program that must be installed for the tests, or a failure that says which
// package brings it.
std::filesystem::path RequiredProgram(const std::string& path, const std::string& package);

// A configuration file of this folder (NAME.in) for a server in folder on port, with "@DIR@" and
// "@PORT@" replaced; serve_peers.py reads the same files.
std::string PeerConfig(const std::string& name, const std::string& folder, std::uint16_t port);
