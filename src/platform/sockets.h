#pragma once
// TCP sockets, shaped like the Windows Sockets calls the network clients make (WSAStartup,
// GetAddrInfoW, socket, bind, connect, listen, accept, getsockname, getpeername, send, recv, select,
// shutdown, closesocket). Each call returns 0 on success or a Windows Sockets error number
// (socket_errors.h) instead of leaving it for WSAGetLastError, so no caller depends on
// per-thread state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/ustring.h"

namespace platform {

using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kInvalidSocket = ~SocketHandle{0};

enum class AddressFamily { IPv4, IPv6 };

struct SocketAddress {
    AddressFamily family = AddressFamily::IPv4;
    std::array<std::uint8_t, 16> address{};  // IPv4 uses the first four bytes
    std::uint16_t port = 0;
};

// The library must be started before the first call and stopped after the last; the Windows
// library counts the pairs, so every owner of sockets may hold one of these.
class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    // 0, or why the library could not start.
    int StartupError() const { return startupError_; }

private:
    int startupError_ = 0;
};

// Addresses of one family for a host name. numericOnly refuses to ask name servers, for texts
// that must already be addresses.
int GetAddrInfo(UStringView host, AddressFamily family, bool numericOnly, std::vector<SocketAddress>& out);

// A TCP stream socket.
int Socket(AddressFamily family, SocketHandle& out);
int Bind(SocketHandle s, const SocketAddress& local);
// In non-blocking mode an unfinished connect returns WSAEWOULDBLOCK, as on Windows.
int Connect(SocketHandle s, const SocketAddress& remote);
int Listen(SocketHandle s, int backlog);
int Accept(SocketHandle s, SocketHandle& out);
// accept() that also says who connected.
int Accept(SocketHandle s, SocketHandle& out, SocketAddress& peer);
int GetSockName(SocketHandle s, SocketAddress& out);
int GetPeerName(SocketHandle s, SocketAddress& out);
// ioctlsocket(FIONBIO).
int IoctlSocketNonBlocking(SocketHandle s, bool nonBlocking);
// getsockopt(SOL_SOCKET, SO_ERROR): the outcome of a non-blocking connect.
int GetSockOptError(SocketHandle s, int& pendingError);

int Send(SocketHandle s, std::span<const std::byte> bytes, std::size_t& sent);
// received == 0 means the peer has closed its sending side.
int Recv(SocketHandle s, std::span<std::byte> buffer, std::size_t& received);

// select() on one socket. Read: data or a close can be received. Write: a connect has finished,
// well or badly (on Windows the failure set is watched too). A negative timeout waits without
// limit.
enum class SelectFor { Read, Write };
int Select(SocketHandle s, SelectFor what, int timeoutMs, bool& ready);

enum class ShutdownHow { Receive, Send, Both };
int Shutdown(SocketHandle s, ShutdownHow how);
int CloseSocket(SocketHandle s);

// Owns a socket and closes it on every path.
class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(SocketHandle s) : s_(s) {}
    UniqueSocket(UniqueSocket&& other) noexcept : s_(std::exchange(other.s_, kInvalidSocket)) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.s_, kInvalidSocket));
        return *this;
    }
    ~UniqueSocket() { Reset(); }

    SocketHandle get() const { return s_; }
    explicit operator bool() const { return s_ != kInvalidSocket; }
    void Reset(SocketHandle s = kInvalidSocket) {
        if (s_ != kInvalidSocket) CloseSocket(s_);
        s_ = s;
    }

private:
    SocketHandle s_ = kInvalidSocket;
};

}  // namespace platform
