#include "network/net_simple_server.h"

#include <chrono>

#include "network/net_exceptions.h"

namespace {

void Check(int error) {
    if (error != 0) RaiseSocketError(error);
}

bool SameHost(const platform::SocketAddress& a, const platform::SocketAddress& b) {
    return a.family == b.family && a.address == b.address;
}

}  // namespace

void TNetSimpleServer::Listen(const platform::SocketAddress& local, int backlog) {
    Close();
    platform::SocketHandle handle;
    Check(platform::Socket(local.family, handle));
    platform::UniqueSocket s(handle);
    Check(platform::Bind(s.get(), local));
    Check(platform::Listen(s.get(), backlog));
    Check(platform::GetSockName(s.get(), address_));
    listener_ = std::move(s);
}

platform::UniqueSocket TNetSimpleServer::Accept(int timeoutMs, const platform::SocketAddress& from) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        bool ready = false;
        if (left > 0) Check(platform::Select(listener_.get(), platform::SelectFor::Read, static_cast<int>(left), ready));
        if (!ready) return {};
        platform::SocketHandle accepted;
        platform::SocketAddress peer;
        Check(platform::Accept(listener_.get(), accepted, peer));
        platform::UniqueSocket connection(accepted);
        if (SameHost(peer, from)) return connection;
    }
}
