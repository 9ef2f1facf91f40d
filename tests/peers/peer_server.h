#pragma once
// A server the tests talk to, as tests/peers/serve_peers.py defines it. On Linux each object starts
// its own, in a folder of its own, and stops it when it goes. The Windows test program cannot stop a
// Linux program it starts, so there the Linux side starts one of each for the whole run
// (serve_peers.py around) and announces it in VORL_PEER_<NAME>=PORT:FOLDER; the object attaches to
// it and the peer clears what the last test left.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class PeerServer {
public:
    // name: the server's name in serve_peers.py, e.g. "nginx". Throws on Windows when it was not
    // announced.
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
    // Starts the server: tests/peers/serve_peers.py lays out Folder(), writes the configuration and
    // becomes the server, its output and errors appended to Folder()/output.log. On another free
    // port when the chosen one was taken meanwhile, or only on fixedPort when one is given. Throws
    // with the log's text when it does not come up. Never called on a shared server.
    void Launch(std::uint16_t fixedPort = 0);

private:
    struct State;
    std::unique_ptr<State> state_;
};
