#pragma once
// The platform's SocketAddress to and from the sockaddr structures that POSIX sockets and Windows
// Sockets share: for the two socket layers alone.
#include "platform/sockets.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstring>

namespace platform {

inline socklen_t ToSockaddr(const SocketAddress& in, sockaddr_storage& out) {
    std::memset(&out, 0, sizeof out);
    if (in.family == AddressFamily::IPv6) {
        auto& a = reinterpret_cast<sockaddr_in6&>(out);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(in.port);
        std::memcpy(&a.sin6_addr, in.address.data(), 16);
        return sizeof a;
    }
    auto& a = reinterpret_cast<sockaddr_in&>(out);
    a.sin_family = AF_INET;
    a.sin_port = htons(in.port);
    std::memcpy(&a.sin_addr, in.address.data(), 4);
    return sizeof a;
}

// False for a family other than IPv4 and IPv6.
inline bool FromSockaddr(const sockaddr* in, SocketAddress& out) {
    if (in->sa_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(in);
        out.family = AddressFamily::IPv6;
        std::memcpy(out.address.data(), &a->sin6_addr, 16);
        out.port = ntohs(a->sin6_port);
        return true;
    }
    if (in->sa_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(in);
        out = SocketAddress{};
        std::memcpy(out.address.data(), &a->sin_addr, 4);
        out.port = ntohs(a->sin_port);
        return true;
    }
    return false;
}

}  // namespace platform
