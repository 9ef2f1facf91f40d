#pragma once
// One TCP connection as the network layer sees it: resolving, connecting within a time
// limit, sending everything, receiving within a time limit. Failures are raised as ENet
// exceptions with the Windows Sockets numbers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ustring.h"
#include "network/net_link.h"
#include "platform/sockets.h"

// "LOCALHOST" in any case and dotted IPv4 addresses are taken as they are; a host in square
// brackets, or with a ":", is an IPv6 address; any other name goes to the resolver for IPv4.
platform::SocketAddress ResolveHost(UStringView host, std::uint16_t port);

class TNetSocket final : public TNetLink {
public:
    // A time limit of 0 or less waits as long as the system lets it.
    void Connect(UStringView host, std::uint16_t port, int timeoutMs);
    bool IsOpen() const override { return static_cast<bool>(socket_); }
    // Shuts the sending direction down first, so the peer sees an orderly end.
    void Close() override;

    // Takes over a connection made elsewhere (one a listener accepted).
    void Adopt(platform::UniqueSocket socket);
    platform::SocketAddress LocalAddress() const override;
    platform::SocketAddress PeerAddress() const override;

    void SendAll(std::span<const std::byte> bytes, int timeoutMs) override;
    std::size_t Receive(std::span<std::byte> buffer, int timeoutMs) override;
    bool Readable(int timeoutMs) override;

private:
    void SetNonBlocking(bool nonBlocking);

    platform::UniqueSocket socket_;
    bool nonBlocking_ = false;
};
