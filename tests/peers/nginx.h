#pragma once
// nginx serving static files from a folder of its own on a loopback port, as the update server
// does. The access log names the TCP connection of every request, so tests can see reuse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "peers/peer_process.h"

class NginxPeer {
public:
    NginxPeer();
    std::uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;
    // A file below the served folder.
    void Serve(const std::string& name, const std::string& bytes) const;
    std::filesystem::path Root() const { return folder_.path() / "www"; }
    // One entry per request: "<connection> <request number on it> "<request line>" <status>".
    // nginx writes an entry just after the response has gone out, so this waits (a little) for
    // the entries a test knows are due.
    std::vector<std::string> AccessLog(size_t due) const;

private:
    void WriteConfig() const;

    PeerFolder folder_{"nginx"};
    std::uint16_t port_ = 0;
    PeerProcess process_;
};
