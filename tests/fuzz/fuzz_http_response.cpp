// Any bytes as a server's answer to one GET: status line, headers, chunk sizes and trailers,
// bodies by length and until the close. The client's own reading code takes the answer from a
// connection kept in memory, so nothing but that code costs time. The first byte says in pieces
// of how many bytes the answer arrives (0: all at once); the rest is the answer, which comes once
// the request is complete and is followed by the server's close. The client must send the request
// it always sends and end in a body or one of its failures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "network/memory_stream.h"
#include "network/net_exceptions.h"
#include "network/net_http.h"
#include "network/net_link.h"
#include "platform/socket_errors.h"

namespace {

class MemoryPeer final : public TNetLink {
public:
    MemoryPeer(std::string_view answer, std::size_t piece) : answer_(answer), piece_(piece) {}

    const std::string& Request() const { return request_; }

    bool IsOpen() const override { return open_; }
    void Close() override { open_ = false; }
    platform::SocketAddress LocalAddress() const override { return Loopback(); }
    platform::SocketAddress PeerAddress() const override { return Loopback(); }

    void SendAll(std::span<const std::byte> bytes, int) override {
        if (!open_) RaiseSocketError(platform::WSAENOTCONN);
        request_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // A server that has not had the whole request says nothing, as a real one would.
    std::size_t Receive(std::span<std::byte> buffer, int) override {
        if (!open_) RaiseSocketError(platform::WSAENOTCONN);
        if (!Answering()) throw ENetReadTimeout();
        const std::size_t n = std::min({buffer.size(), piece_, answer_.size()});
        std::memcpy(buffer.data(), answer_.data(), n);
        answer_.remove_prefix(n);
        return n;
    }

    bool Readable(int) override { return Answering(); }

private:
    static platform::SocketAddress Loopback() {
        platform::SocketAddress address;
        address.address = {127, 0, 0, 1};
        return address;
    }
    bool Answering() const { return request_.ends_with("\r\n\r\n"); }

    std::string_view answer_;
    std::size_t piece_;
    std::string request_;
    bool open_ = true;
};

// The client with its one connection to the peer in memory.
class MemoryHTTP final : public TNetHTTP {
public:
    MemoryHTTP(std::string_view answer, std::size_t piece) : answer_(answer), piece_(piece) {}

    const MemoryPeer& Peer() const { return *peer_; }

protected:
    std::unique_ptr<TNetLink> OpenLink() override {
        // One GET on a new client has nothing to repeat, whatever the answer.
        if (peer_) std::abort();
        auto peer = std::make_unique<MemoryPeer>(answer_, piece_);
        peer_ = peer.get();
        return peer;
    }

private:
    std::string_view answer_;
    std::size_t piece_;
    MemoryPeer* peer_ = nullptr;
};

constexpr std::string_view kRequest =
    "GET /dm/plx.exe HTTP/1.1\r\n"
    "Host: updates.example\r\n"
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
    "Accept-Encoding: identity\r\n"
    "User-Agent: Mozilla/3.0 (compatible; vorl Updater)\r\n"
    "\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] == 0 ? size : data[0];
    const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
    MemoryHTTP http(answer, piece);
    http.RedirectBodyWait = 0;
    http.MaxBodyWithoutLength = 1 << 20;
    std::int64_t lastCount = 0;
    http.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t count) {
        if (count < lastCount) std::abort();  // the count only grows
        lastCount = count;
    };
    TMemoryStream body;
    try {
        http.Get(u"http://updates.example/dm/plx.exe", body);
        // A body never holds more than the server sent.
        if (body.Size() > static_cast<std::int64_t>(answer.size())) std::abort();
    } catch (const Exception&) {
    }
    if (http.Peer().Request() != kRequest) std::abort();
    return 0;
}
