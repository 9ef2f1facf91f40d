/*
 * Implements the socket calls on POSIX sockets with Windows Sockets results: each returns 0 or a
 * WSA error number translated from errno, and a SocketHandle is the descriptor itself. Accept,
 * send, recv and poll restart after EINTR, and new descriptors are close-on-exec.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "platform/posix/socket_error_map.h"
#include "platform/sockaddr.h"
#include "platform/socket_errors.h"

namespace platform {

namespace {

// Must run straight after the failing call, before anything else can change errno.
int LastError() { return WsaErrorFromErrno(errno); }

int Fd(SocketHandle s) { return static_cast<int>(s); }

int Domain(AddressFamily family) { return family == AddressFamily::IPv6 ? AF_INET6 : AF_INET; }

struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

}  // namespace

// Nothing to start here; SIGPIPE is avoided per call with MSG_NOSIGNAL.
WinsockSession::WinsockSession() = default;
WinsockSession::~WinsockSession() = default;

int GetAddrInfo(UStringView host, AddressFamily family, bool numericOnly, std::vector<SocketAddress>& out) {
    out.clear();
    // A NUL would cut the name short and resolve a different host.
    if (host.empty() || host.find(u'\0') != UStringView::npos) return WSAHOST_NOT_FOUND;
    // SOCK_STREAM keeps getaddrinfo from listing each address once per socket type; AI_NUMERICHOST
    // parses only literal addresses, with no name lookup.
    addrinfo hints{};
    hints.ai_family = Domain(family);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* raw = nullptr;
    const int result = ::getaddrinfo(ToUtf8(host).c_str(), nullptr, &hints, &raw);
    // Taken at once: WsaErrorFromGai needs errno for EAI_SYSTEM, and freeing the list could change
    // it.
    const int systemErrno = errno;
    std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
    if (result != 0) return WsaErrorFromGai(result, systemErrno);
    // Entries FromSockaddr cannot convert are skipped; with none left the result is WSANO_DATA,
    // not success with an empty list.
    for (const addrinfo* item = list.get(); item; item = item->ai_next) {
        SocketAddress address;
        if (FromSockaddr(item->ai_addr, address)) out.push_back(address);
    }
    return out.empty() ? WSANO_DATA : 0;
}

int Socket(AddressFamily family, SocketHandle& out) {
    // SOCK_CLOEXEC keeps the socket out of programs started through exec.
    const int fd = ::socket(Domain(family), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return LastError();
    out = static_cast<SocketHandle>(fd);
    return 0;
}

int Bind(SocketHandle s, const SocketAddress& local) {
    sockaddr_storage address;
    const socklen_t length = ToSockaddr(local, address);
    return ::bind(Fd(s), reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : LastError();
}

int Connect(SocketHandle s, const SocketAddress& remote) {
    sockaddr_storage address;
    const socklen_t length = ToSockaddr(remote, address);
    if (::connect(Fd(s), reinterpret_cast<const sockaddr*>(&address), length) == 0) return 0;
    // On a non-blocking socket EINPROGRESS means the connection is under way, which Windows
    // reports as WSAEWOULDBLOCK; completion shows later as writability in Select and its result in
    // GetSockOptError.
    return errno == EINPROGRESS ? WSAEWOULDBLOCK : LastError();
}

int Listen(SocketHandle s, int backlog) { return ::listen(Fd(s), backlog) == 0 ? 0 : LastError(); }

int Accept(SocketHandle s, SocketHandle& out) {
    int fd;
    do fd = ::accept4(Fd(s), nullptr, nullptr, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    out = static_cast<SocketHandle>(fd);
    return 0;
}

int Accept(SocketHandle s, SocketHandle& out, SocketAddress& peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int fd;
    do fd = ::accept4(Fd(s), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    // A peer whose family SocketAddress cannot hold is closed at once rather than handed out
    // without its address.
    if (!FromSockaddr(reinterpret_cast<const sockaddr*>(&address), peer)) {
        ::close(fd);
        return WSAEAFNOSUPPORT;
    }
    out = static_cast<SocketHandle>(fd);
    return 0;
}

namespace {

template <typename Call>
int AddressOf(SocketHandle s, SocketAddress& out, Call call) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (call(Fd(s), reinterpret_cast<sockaddr*>(&address), &length) != 0) return LastError();
    return FromSockaddr(reinterpret_cast<const sockaddr*>(&address), out) ? 0 : WSAEAFNOSUPPORT;
}

}  // namespace

int GetSockName(SocketHandle s, SocketAddress& out) { return AddressOf(s, out, ::getsockname); }

int GetPeerName(SocketHandle s, SocketAddress& out) { return AddressOf(s, out, ::getpeername); }

int IoctlSocketNonBlocking(SocketHandle s, bool nonBlocking) {
    const int flags = ::fcntl(Fd(s), F_GETFL);
    if (flags < 0) return LastError();
    const int wanted = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return ::fcntl(Fd(s), F_SETFL, wanted) == 0 ? 0 : LastError();
}

int GetSockOptError(SocketHandle s, int& pendingError) {
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR reads the pending error and clears it; the return value only says whether the query
    // worked.
    if (::getsockopt(Fd(s), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return LastError();
    pendingError = WsaErrorFromErrno(error);
    return 0;
}

int Send(SocketHandle s, std::span<const std::byte> bytes, std::size_t& sent) {
    ssize_t n;
    // MSG_NOSIGNAL turns writing to a closed connection into an EPIPE error instead of a SIGPIPE
    // that would end the process.
    do n = ::send(Fd(s), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) return LastError();
    // sent may be less than bytes.size(); the rest is the caller's to send.
    sent = static_cast<std::size_t>(n);
    return 0;
}

int Recv(SocketHandle s, std::span<std::byte> buffer, std::size_t& received) {
    ssize_t n;
    do n = ::recv(Fd(s), buffer.data(), buffer.size(), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0) return LastError();
    // Zero with a non-empty buffer means the peer has shut down its sending side.
    received = static_cast<std::size_t>(n);
    return 0;
}

// poll, unlike select, has no ceiling on descriptor numbers.
int Select(SocketHandle s, SelectFor what, int timeoutMs, bool& ready) {
    using Clock = std::chrono::steady_clock;
    // Fixed once, so a wait cut short by a signal resumes with only what remains: a 1000 ms
    // timeout interrupted after 300 ms polls again for about 700.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    pollfd entry{Fd(s), static_cast<short>(what == SelectFor::Read ? POLLIN : POLLOUT), 0};
    int wait = timeoutMs;
    for (;;) {
        // A negative wait, kept when timeoutMs is negative, makes poll wait without limit; errors
        // and hang-ups are reported unrequested, so they also count as ready.
        const int n = ::poll(&entry, 1, wait);
        if (n >= 0) {
            ready = n > 0;
            return 0;
        }
        if (errno != EINTR) return LastError();
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Past the deadline, a last poll with zero wait checks readiness without blocking.
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
    }
}

int Shutdown(SocketHandle s, ShutdownHow how) {
    const int flag = how == ShutdownHow::Receive ? SHUT_RD : how == ShutdownHow::Send ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(Fd(s), flag) == 0 ? 0 : LastError();
}

int CloseSocket(SocketHandle s) { return ::close(Fd(s)) == 0 ? 0 : LastError(); }

}  // namespace platform
