#pragma once
// nginx serving static files from a folder of its own on a loopback port, as the update server
// does. The access log names the TCP connection of every request, so tests can see reuse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "peers/peer_server.h"

class NginxPeer {
public:
    NginxPeer();
    std::uint16_t Port() const { return server_.Port(); }
    std::string Url(const std::string& path) const;
    // A file below the served folder.
    void Serve(const std::string& name, const std::string& bytes) const;
    std::filesystem::path Root() const { return server_.Folder() / "www"; }
    // One entry per request: "<connection> <request number on it> "<request line>" <status>".
    // nginx writes an entry just after the response has gone out, so this waits (a little) for
    // the entries a test knows are due.
    std::vector<std::string> AccessLog(size_t due) const;

private:
    PeerServer server_{"nginx"};
    size_t logStart_ = 0;  // where this object's entries begin in a shared server's log
};
