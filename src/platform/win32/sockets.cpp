// Windows Sockets 2: the error numbers are the library's own.
#include "platform/sockets.h"

#include "platform/socket_errors.h"
#include "platform/sockaddr.h"
#include "platform/win32/windows_api.h"

#include <cstring>
#include <memory>

#include "platform/win32/wide.h"

namespace platform {

namespace {

// Winsock keeps its last error per thread; each wrapper below returns this number on failure and 0
// on success.
int LastError() { return ::WSAGetLastError(); }

// SocketHandle values come only from casting SOCKETs in Socket and Accept, so this cast gives the
// same socket back.
SOCKET Native(SocketHandle s) { return static_cast<SOCKET>(s); }

// Any family other than IPv6 maps to IPv4.
int Domain(AddressFamily family) { return family == AddressFamily::IPv6 ? AF_INET6 : AF_INET; }

// Lets unique_ptr release the GetAddrInfoW list with FreeAddrInfoW on every return path, errors
// included.
struct AddrInfoFree {
    void operator()(ADDRINFOW* list) const { ::FreeAddrInfoW(list); }
};

// send and recv take an int length; a larger span goes in pieces, which a stream allows.
int ChunkLength(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, 1u << 30)); }

}  // namespace

WinsockSession::WinsockSession() {
    WSADATA data;
    // The result is kept so the destructor calls WSACleanup only for a session whose startup
    // succeeded, one cleanup per startup.
    startupError_ = ::WSAStartup(MAKEWORD(2, 2), &data);
}

WinsockSession::~WinsockSession() {
    if (startupError_ == 0) ::WSACleanup();
}

// Returns 0, the resolver's error, or WSANO_DATA when no returned entry converted; out is emptied
// first, so any failure leaves it empty.
int GetAddrInfo(UStringView host, AddressFamily family, bool numericOnly, std::vector<SocketAddress>& out) {
    out.clear();
    // A NUL would cut the name short and resolve a different host.
    if (host.empty() || host.find(u'\0') != UStringView::npos) return WSAHOST_NOT_FOUND;
    ADDRINFOW hints{};
    hints.ai_family = Domain(family);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    ADDRINFOW* raw = nullptr;
    const int result = ::GetAddrInfoW(win32::Wide(host).c_str(), nullptr, &hints, &raw);
    // unique_ptr calls the deleter only for a non-null list, so taking ownership before checking
    // result covers both outcomes.
    std::unique_ptr<ADDRINFOW, AddrInfoFree> list(raw);
    if (result != 0) return result;
    for (const ADDRINFOW* item = list.get(); item; item = item->ai_next) {
        SocketAddress address;
        if (FromSockaddr(item->ai_addr, address)) out.push_back(address);
    }
    return out.empty() ? WSANO_DATA : 0;
}

int Socket(AddressFamily family, SocketHandle& out) {
    // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket handle.
    const SOCKET s = ::WSASocketW(Domain(family), SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return LastError();
    out = static_cast<SocketHandle>(s);
    return 0;
}

int Bind(SocketHandle s, const SocketAddress& local) {
    sockaddr_storage address;
    const int length = ToSockaddr(local, address);
    return ::bind(Native(s), reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : LastError();
}

int Connect(SocketHandle s, const SocketAddress& remote) {
    sockaddr_storage address;
    const int length = ToSockaddr(remote, address);
    return ::connect(Native(s), reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : LastError();
}

int Listen(SocketHandle s, int backlog) { return ::listen(Native(s), backlog) == 0 ? 0 : LastError(); }

int Accept(SocketHandle s, SocketHandle& out) {
    const SOCKET accepted = ::accept(Native(s), nullptr, nullptr);
    if (accepted == INVALID_SOCKET) return LastError();
    out = static_cast<SocketHandle>(accepted);
    return 0;
}

int Accept(SocketHandle s, SocketHandle& out, SocketAddress& peer) {
    sockaddr_storage address{};
    int length = sizeof address;
    const SOCKET accepted = ::accept(Native(s), reinterpret_cast<sockaddr*>(&address), &length);
    if (accepted == INVALID_SOCKET) return LastError();
    // A peer of a family FromSockaddr cannot read is closed here and reported as WSAEAFNOSUPPORT,
    // so the caller never receives that socket.
    if (!FromSockaddr(reinterpret_cast<const sockaddr*>(&address), peer)) {
        ::closesocket(accepted);
        return WSAEAFNOSUPPORT;
    }
    out = static_cast<SocketHandle>(accepted);
    return 0;
}

namespace {

// Shared body of GetPeerName and GetSockName, whose Winsock functions take the same socket,
// sockaddr and length arguments.
template <typename Call>
int AddressOf(SocketHandle s, SocketAddress& out, Call call) {
    sockaddr_storage address{};
    int length = sizeof address;
    if (call(Native(s), reinterpret_cast<sockaddr*>(&address), &length) != 0) return LastError();
    return FromSockaddr(reinterpret_cast<const sockaddr*>(&address), out) ? 0 : WSAEAFNOSUPPORT;
}

}  // namespace

int GetPeerName(SocketHandle s, SocketAddress& out) { return AddressOf(s, out, ::getpeername); }

int GetSockName(SocketHandle s, SocketAddress& out) { return AddressOf(s, out, ::getsockname); }

int IoctlSocketNonBlocking(SocketHandle s, bool nonBlocking) {
    u_long mode = nonBlocking ? 1 : 0;
    return ::ioctlsocket(Native(s), FIONBIO, &mode) == 0 ? 0 : LastError();
}

int GetSockOptError(SocketHandle s, int& pendingError) {
    int error = 0;
    int length = sizeof error;
    // SO_ERROR holds the outcome of a finished non-blocking connect; the call's own failure and
    // the socket's pending error come back separately.
    if (::getsockopt(Native(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return LastError();
    pendingError = error;
    return 0;
}

int Send(SocketHandle s, std::span<const std::byte> bytes, std::size_t& sent) {
    // At most 1 << 30 bytes go per call, and sent may be smaller than the span; the rest is left
    // for another call.
    const int n = ::send(Native(s), reinterpret_cast<const char*>(bytes.data()), ChunkLength(bytes.size()), 0);
    if (n == SOCKET_ERROR) return LastError();
    sent = static_cast<std::size_t>(n);
    return 0;
}

int Recv(SocketHandle s, std::span<std::byte> buffer, std::size_t& received) {
    const int n = ::recv(Native(s), reinterpret_cast<char*>(buffer.data()), ChunkLength(buffer.size()), 0);
    if (n == SOCKET_ERROR) return LastError();
    received = static_cast<std::size_t>(n);
    return 0;
}

// A failed non-blocking connect shows in the exception set, not the write set.
int Select(SocketHandle s, SelectFor what, int timeoutMs, bool& ready) {
    fd_set readSet, writeSet, failSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&failSet);
    FD_SET(Native(s), what == SelectFor::Read ? &readSet : &writeSet);
    // For a write wait the socket is also in the fail set, so a refused connect ends the wait too;
    // ready then says only that something happened.
    if (what == SelectFor::Write) FD_SET(Native(s), &failSet);
    // The limit splits milliseconds into seconds and microseconds: 2500 gives {2, 500000}. A
    // negative timeout passes null and waits without limit.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // Winsock ignores select's first argument.
    const int n = ::select(0, &readSet, &writeSet, &failSet, timeoutMs < 0 ? nullptr : &limit);
    if (n == SOCKET_ERROR) return LastError();
    // ready is false when the time ran out with no socket set.
    ready = n > 0;
    return 0;
}

int Shutdown(SocketHandle s, ShutdownHow how) {
    // Any value other than Receive or Send shuts down both directions.
    const int flag = how == ShutdownHow::Receive ? SD_RECEIVE : how == ShutdownHow::Send ? SD_SEND : SD_BOTH;
    return ::shutdown(Native(s), flag) == 0 ? 0 : LastError();
}

int CloseSocket(SocketHandle s) { return ::closesocket(Native(s)) == 0 ? 0 : LastError(); }

}  // namespace platform
