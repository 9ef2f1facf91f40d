#pragma once
// Debian's tinyproxy on a loopback port: the forward proxy a workstation may have to go through.
#include <cstdint>
#include <string>

#include "peers/peer_server.h"

class TinyproxyPeer {
public:
    // On the given port (not on a server shared by the run), or on a free one.
    explicit TinyproxyPeer(std::uint16_t port = 0);
    std::uint16_t Port() const { return server_.Port(); }
    // What it logged since this object came.
    std::string Log() const;

private:
    PeerServer server_{"tinyproxy"};
    size_t logStart_ = 0;
};
