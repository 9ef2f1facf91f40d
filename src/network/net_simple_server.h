#pragma once
// A listener for one incoming connection: the data connection of an active-mode FTP transfer,
// which the server opens to the client.
#include "platform/sockets.h"

class TNetSimpleServer {
public:
    // Bound to the address (with port 0 the system picks one), listening with the backlog.
    void Listen(const platform::SocketAddress& local, int backlog);
    // The bound address with its port.
    const platform::SocketAddress& Address() const { return address_; }
    // Waits up to timeoutMs for a connection from the host `from` (its port does not matter).
    // Whoever else reaches the port first is turned away and the wait goes on, so a stranger
    // cannot take the data. Returns an empty socket when no such connection came in time.
    platform::UniqueSocket Accept(int timeoutMs, const platform::SocketAddress& from);
    void Close() { listener_.Reset(); }

private:
    platform::WinsockSession winsock_;
    platform::UniqueSocket listener_;
    platform::SocketAddress address_;
};
