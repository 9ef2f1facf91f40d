#include "network/net_socket.h"

#include <optional>
#include <vector>

#include "network/net_exceptions.h"
#include "network/net_text.h"
#include "platform/socket_errors.h"

namespace {

using platform::AddressFamily;
using platform::SocketAddress;

void Check(int error) {
    if (error != 0) RaiseSocketError(error);
}

// Exactly four decimal parts of 0 to 255.
std::optional<SocketAddress> DottedIPv4(UStringView host) {
    SocketAddress out;
    size_t part = 0;
    int value = -1;
    for (const char16_t c : host) {
        if (c == u'.') {
            if (value < 0 || part == 3) return std::nullopt;
            out.address[part++] = static_cast<std::uint8_t>(value);
            value = -1;
        } else if (c >= u'0' && c <= u'9') {
            value = (value < 0 ? 0 : value * 10) + (c - u'0');
            if (value > 255) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (value < 0 || part != 3) return std::nullopt;
    out.address[3] = static_cast<std::uint8_t>(value);
    return out;
}

SocketAddress Lookup(UStringView host, AddressFamily family, bool numericOnly) {
    std::vector<SocketAddress> found;
    Check(platform::GetAddrInfo(host, family, numericOnly, found));
    return found.front();
}

SocketAddress AnyAddress(AddressFamily family) {
    SocketAddress any;
    any.family = family;
    return any;
}

}  // namespace

SocketAddress ResolveHost(UStringView host, std::uint16_t port) {
    SocketAddress address;
    if (host.size() >= 2 && host.front() == u'[' && host.back() == u']')
        address = Lookup(host.substr(1, host.size() - 2), AddressFamily::IPv6, true);
    else if (SameTextIgnoringCase(host, u"localhost"))
        address.address = {127, 0, 0, 1};
    else if (const auto dotted = DottedIPv4(host))
        address = *dotted;
    else if (host.find(u':') != UStringView::npos)
        address = Lookup(host, AddressFamily::IPv6, true);
    else
        address = Lookup(host, AddressFamily::IPv4, false);
    address.port = port;
    return address;
}

void TNetSocket::Connect(UStringView host, std::uint16_t port, int timeoutMs) {
    Close();
    const SocketAddress remote = ResolveHost(host, port);
    platform::SocketHandle handle;
    Check(platform::Socket(remote.family, handle));
    platform::UniqueSocket s(handle);
    Check(platform::Bind(s.get(), AnyAddress(remote.family)));
    if (timeoutMs <= 0) {
        Check(platform::Connect(s.get(), remote));
    } else {
        Check(platform::IoctlSocketNonBlocking(s.get(), true));
        const int started = platform::Connect(s.get(), remote);
        if (started == platform::WSAEWOULDBLOCK) {
            bool done = false;
            Check(platform::Select(s.get(), platform::SelectFor::Write, timeoutMs, done));
            if (!done) RaiseSocketError(platform::WSAETIMEDOUT);
            int outcome = 0;
            Check(platform::GetSockOptError(s.get(), outcome));
            Check(outcome);
        } else {
            Check(started);
        }
        Check(platform::IoctlSocketNonBlocking(s.get(), false));
    }
    socket_ = std::move(s);
    nonBlocking_ = false;
}

void TNetSocket::Close() {
    if (!socket_) return;
    platform::Shutdown(socket_.get(), platform::ShutdownHow::Send);  // the peer may be gone already
    socket_.Reset();
}

void TNetSocket::Adopt(platform::UniqueSocket socket) {
    Close();
    socket_ = std::move(socket);
    nonBlocking_ = false;
}

SocketAddress TNetSocket::LocalAddress() const {
    if (!socket_) RaiseSocketError(platform::WSAENOTCONN);
    SocketAddress address;
    Check(platform::GetSockName(socket_.get(), address));
    return address;
}

SocketAddress TNetSocket::PeerAddress() const {
    if (!socket_) RaiseSocketError(platform::WSAENOTCONN);
    SocketAddress address;
    Check(platform::GetPeerName(socket_.get(), address));
    return address;
}

void TNetSocket::SendAll(std::span<const std::byte> bytes, int timeoutMs) {
    if (!socket_) RaiseSocketError(platform::WSAENOTCONN);
    if (timeoutMs <= 0) {
        SetNonBlocking(false);
        while (!bytes.empty()) {
            std::size_t sent = 0;
            Check(platform::Send(socket_.get(), bytes, sent));
            bytes = bytes.subspan(sent);
        }
        return;
    }
    // Without blocking, a send takes only what fits, so no single call can outlast the limit.
    SetNonBlocking(true);
    while (!bytes.empty()) {
        std::size_t sent = 0;
        const int error = platform::Send(socket_.get(), bytes, sent);
        if (error == platform::WSAEWOULDBLOCK) {
            bool room = false;
            Check(platform::Select(socket_.get(), platform::SelectFor::Write, timeoutMs, room));
            if (!room) RaiseSocketError(platform::WSAETIMEDOUT);
            continue;
        }
        Check(error);
        bytes = bytes.subspan(sent);
    }
}

// The mode stays until another kind of call needs the other one: a stream of timed sends then
// switches it once, not twice a block.
void TNetSocket::SetNonBlocking(bool nonBlocking) {
    if (nonBlocking_ == nonBlocking) return;
    Check(platform::IoctlSocketNonBlocking(socket_.get(), nonBlocking));
    nonBlocking_ = nonBlocking;
}

// With a time limit the receive comes first and the wait only when nothing has come: while a
// body streams in, data is nearly always there, and a wait before every piece would double the
// calls (under wine each is a round trip to its server).
std::size_t TNetSocket::Receive(std::span<std::byte> buffer, int timeoutMs) {
    if (!socket_) RaiseSocketError(platform::WSAENOTCONN);
    SetNonBlocking(timeoutMs > 0);
    for (;;) {
        std::size_t received = 0;
        const int error = platform::Recv(socket_.get(), buffer, received);
        if (error != platform::WSAEWOULDBLOCK) {
            Check(error);
            return received;
        }
        if (!Readable(timeoutMs)) throw ENetReadTimeout();
    }
}

bool TNetSocket::Readable(int timeoutMs) {
    if (!socket_) return false;
    bool ready = false;
    Check(platform::Select(socket_.get(), platform::SelectFor::Read, timeoutMs, ready));
    return ready;
}
