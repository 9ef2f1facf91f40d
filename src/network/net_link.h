#pragma once
// One open connection as the connection layer reads and writes it. TNetSocket is the one the
// clients use; a peer kept in memory can stand in for it, so the protocol code above runs the same
// without a network.
#include <cstddef>
#include <span>

#include "platform/sockets.h"

class TNetLink {
public:
    TNetLink() = default;
    virtual ~TNetLink() = default;
    TNetLink(const TNetLink&) = delete;
    TNetLink& operator=(const TNetLink&) = delete;

    virtual bool IsOpen() const = 0;
    // Ends this side; closing a closed link does nothing.
    virtual void Close() = 0;
    virtual platform::SocketAddress LocalAddress() const = 0;
    virtual platform::SocketAddress PeerAddress() const = 0;

    // A time limit above 0 bounds each wait for room to send, so a peer that stops reading
    // cannot hold the sender for good: it fails as a timed-out connection (10060).
    virtual void SendAll(std::span<const std::byte> bytes, int timeoutMs) = 0;
    // Waits at most timeoutMs for data (raising ENetReadTimeout), then takes what has come, up to
    // the buffer's size; 0 means the peer has closed the connection.
    virtual std::size_t Receive(std::span<std::byte> buffer, int timeoutMs) = 0;
    // Whether data or a close is waiting, without taking it.
    virtual bool Readable(int timeoutMs) = 0;
};
