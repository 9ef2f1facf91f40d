// Any bytes as a server's answer to one GET: status line, headers, chunk sizes and trailers,
// bodies by length and until the close. A loopback peer on a thread of its own reads the request,
// sends the bytes and closes; the client must end in a body or one of its failures.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/exception.h"
#include "network/memory_stream.h"
#include "network/net_http.h"

namespace {

// Answers one connection at a time with the bytes it was given last.
class Peer {
public:
    Peer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    std::uint16_t Port() const { return port_; }
    void Answer(std::string_view bytes) {
        const std::lock_guard lock(mutex_);
        answer_.assign(bytes);
    }

private:
    void Serve() {
        for (;;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string request;
            char block[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(connection, block, sizeof block, 0);
                if (n <= 0) break;
                request.append(block, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                const std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (std::string_view rest = answer; !rest.empty();) {
                const ssize_t n = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            ::shutdown(connection, SHUT_WR);
            while (::recv(connection, block, sizeof block, 0) > 0) {
            }
            ::close(connection);
        }
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Peer peer;
    static const UString url = FromUtf8("http://127.0.0.1:" + std::to_string(peer.Port()) + "/dm/plx.exe");
    peer.Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    TNetHTTP http;
    http.ReadTimeout = 5000;
    http.RedirectBodyWait = 10;
    http.MaxBodyWithoutLength = 1 << 20;
    std::int64_t lastCount = 0;
    http.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t count) {
        if (count < lastCount) std::abort();  // the count only grows
        lastCount = count;
    };
    TMemoryStream body;
    try {
        http.Get(url, body);
        // A body never holds more than the server sent.
        if (body.Size() > static_cast<std::int64_t>(size)) std::abort();
    } catch (const Exception&) {
    }
    return 0;
}
