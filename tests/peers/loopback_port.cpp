#include "peers/loopback_port.h"

#include <stdexcept>

#include "platform/sockets.h"

// The system picks the port when a socket binds port 0 on 127.0.0.1.
std::uint16_t FreeLoopbackPort() {
    const platform::WinsockSession winsock;
    platform::SocketHandle handle = platform::kInvalidSocket;
    if (platform::Socket(platform::AddressFamily::IPv4, handle) != 0) throw std::runtime_error("no socket");
    const platform::UniqueSocket socket(handle);
    platform::SocketAddress address;
    address.address = {127, 0, 0, 1};
    if (platform::Bind(socket.get(), address) != 0 || platform::GetSockName(socket.get(), address) != 0)
        throw std::runtime_error("no free loopback port");
    return address.port;
}
