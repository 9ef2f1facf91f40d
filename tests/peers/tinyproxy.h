#pragma once
// Debian's tinyproxy on a loopback port: the forward proxy a workstation may have to go through.
#include <cstdint>
#include <string>

#include "peers/peer_process.h"

class TinyproxyPeer {
public:
    // On the given port, or on a free one.
    explicit TinyproxyPeer(std::uint16_t port = 0);
    std::uint16_t Port() const { return port_; }
    std::string Log() const;

private:
    PeerFolder folder_{"tinyproxy"};
    std::uint16_t port_ = 0;
    PeerProcess process_;
};
