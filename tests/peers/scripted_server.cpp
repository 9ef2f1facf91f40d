/*
 * Runs a scripted loopback server. The constructor binds a listener on a port the system picks and
 * starts Run on a thread; Run accepts one connection at a time, hands a ScriptedConnection to the
 * script and then closes the connection in order. Each wait goes through WaitFor, which polls in
 * 20 ms steps so it notices stopping_, and the request heads and lines received go into the
 * Received shared by all connections, under its mutex. The destructor sets stopping_ and joins, so
 * a wait in progress ends within one poll.
 */
#ifdef _WIN32
#include "platform/win32/windows_api.h"  // before anything else brings windows.h without Winsock 2
#else
#include <sys/socket.h>
#endif

#include "peers/scripted_server.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "base/ustring.h"

namespace {

constexpr int kPollMs = 20;
// ReadRequest gives up once this much, 1 MiB, is buffered without the end of a head.
constexpr size_t kMaxRequest = 1 << 20;
// Send hands the socket at most this much, 16 KiB, per call.
constexpr size_t kSendPiece = 16 * 1024;
// A line protocol's client that says nothing for this long once its script is done has gone.
constexpr int kLineCloseWaitMs = 2000;

void Check(int error, const char* what) {
    if (error != 0) throw std::runtime_error(std::string("scripted server: ") + what + " failed: " + std::to_string(error));
}

// The next close is abortive: the client is sent a reset. Closing with the request unread does the
// same on Linux, but not on every system (wine closes such a socket in order).
void ResetOnClose(platform::SocketHandle s) {
    // Linger is on with a zero timeout, which makes the close abortive.
    const linger hard{1, 0};
#ifdef _WIN32
    ::setsockopt(static_cast<SOCKET>(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
#else
    ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
#endif
}

}  // namespace

ScriptedConnection::ScriptedConnection(platform::SocketHandle s, const std::atomic<bool>& stopping, int closeWaitMs,
                                       Received& received)
    : socket_(s), stopping_(stopping), closeWaitMs_(closeWaitMs), received_(received) {}

// Polls, so that the server can stop; a client that neither reads nor goes (wine keeps the socket
// of a killed process open) must not hold it up.
bool ScriptedConnection::WaitFor(platform::SelectFor what, int& budgetMs) {
    // A reset socket_ also ends the wait.
    while (socket_ && !stopping_) {
        bool ready = false;
        if (platform::Select(socket_.get(), what, kPollMs, ready) != 0) return false;
        if (ready) return true;
        // A negative budget never runs out; a finite one is counted down in whole polls, so 2000
        // lasts 100 polls of 20 ms.
        if (budgetMs < 0) continue;
        budgetMs -= kPollMs;
        if (budgetMs <= 0) return false;
    }
    return false;
}

bool ScriptedConnection::Receive() {
    std::byte block[4096];
    std::size_t n = 0;
    // n == 0 is the client's orderly close.
    if (platform::Recv(socket_.get(), block, n) != 0 || n == 0) return false;
    pending_.append(reinterpret_cast<const char*>(block), n);
    return true;
}

std::string ScriptedConnection::ReadRequest() {
    int unlimited = -1;
    // Reads until a blank line ends a head or 1 MiB is buffered; bytes after the head, such as a
    // second pipelined request, stay in pending_ for the next call.
    while (pending_.find("\r\n\r\n") == std::string::npos && pending_.size() < kMaxRequest)
        if (!WaitFor(platform::SelectFor::Read, unlimited) || !Receive()) return {};
    const size_t end = pending_.find("\r\n\r\n");
    // A buffer full without the end of a head is treated like a closed client.
    if (end == std::string::npos) return {};
    std::string request = pending_.substr(0, end + 4);
    pending_.erase(0, end + 4);
    // The lock is needed because the test's thread reads received_ through Requests() while the
    // script runs on the server's thread.
    const std::lock_guard lock(received_.mutex);
    received_.requests.push_back(request);
    return request;
}

std::optional<std::string> ScriptedConnection::ReadLine(int timeoutMs) {
    size_t lf;
    // timeoutMs is passed by reference, so the limit covers all the waits for one line together,
    // not each wait.
    while ((lf = pending_.find('\n')) == std::string::npos)
        if (!WaitFor(platform::SelectFor::Read, timeoutMs) || !Receive()) return std::nullopt;
    std::string line = pending_.substr(0, lf);
    pending_.erase(0, lf + 1);
    // This accepts both CRLF and bare LF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::lock_guard lock(received_.mutex);
    received_.lines.push_back(line);
    return line;
}

bool ScriptedConnection::Send(std::string_view bytes) {
    std::span<const std::byte> rest = std::as_bytes(std::span(bytes));
    int unlimited = -1;
    while (!rest.empty()) {
        // In pieces a writable socket takes at once, so no send blocks.
        if (!WaitFor(platform::SelectFor::Write, unlimited)) return false;
        std::size_t sent = 0;
        if (platform::Send(socket_.get(), rest.first(std::min(rest.size(), kSendPiece)), sent) != 0)
            return false;  // the client may have gone
        // A send can take less than the piece it was offered, so the loop continues from the first
        // byte not yet sent.
        rest = rest.subspan(sent);
    }
    return true;
}

void ScriptedConnection::Close() {
    if (!socket_) return;
    // Shutting down the send side lets the client read everything before the end of the stream.
    // The server then reads until the client closes, until closeWaitMs_ of silence for a line
    // protocol, or, at -1 for HTTP, until the client goes or the server stops.
    platform::Shutdown(socket_.get(), platform::ShutdownHow::Send);
    while (ReadLine(closeWaitMs_)) {
    }
    socket_.Reset();
}

void ScriptedConnection::CloseUnread() {
    int unlimited = -1;
    // This waits until the client has sent something, so the reset answers data that is really
    // there and unread.
    WaitFor(platform::SelectFor::Read, unlimited);
    ResetOnClose(socket_.get());
    socket_.Reset();
}

ScriptedServer::ScriptedServer(Script script, Protocol protocol, platform::AddressFamily family)
    : script_(std::move(script)), closeWaitMs_(protocol == LineProtocol ? kLineCloseWaitMs : -1) {
    platform::SocketHandle handle;
    Check(platform::Socket(family, handle), "socket");
    listener_.Reset(handle);
    platform::SocketAddress loopback;
    loopback.family = family;
    if (family == platform::AddressFamily::IPv6) {
        // ::1 has only the last of its 16 bytes set.
        loopback.address[15] = 1;
        host_ = "[::1]";
    } else {
        loopback.address = {127, 0, 0, 1};
        host_ = "127.0.0.1";
    }
    Check(platform::Bind(listener_.get(), loopback), "bind");
    // Because connections are served one after another, clients that connect while a script runs
    // wait in the backlog of 16.
    Check(platform::Listen(listener_.get(), 16), "listen");
    platform::SocketAddress bound;
    Check(platform::GetSockName(listener_.get(), bound), "getsockname");
    // The port the system actually bound is read back, and Port() and Url() report it.
    port_ = bound.port;
    // The thread starts last, once port_ and host_ are set.
    thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() {
    stopping_ = true;
    thread_.join();
}

void ScriptedServer::Run() {
    while (!stopping_) {
        bool ready = false;
        // An error from select ends the thread; the destructor still joins it.
        if (platform::Select(listener_.get(), platform::SelectFor::Read, kPollMs, ready) != 0) return;
        if (!ready) continue;
        platform::SocketHandle accepted;
        if (platform::Accept(listener_.get(), accepted) != 0) continue;
        // connections_ counts up before the script and finished_ only after the close, so
        // WaitUntilIdle can see a connection that is still busy.
        ++connections_;
        ScriptedConnection connection(accepted, stopping_, closeWaitMs_, received_);
        try {
            // Exceptions from the script are swallowed, so a failed script does not end the
            // thread.
            script_(connection);
        } catch (...) {
            // a script that fails shows up in the test's own checks
        }
        connection.Close();
        ++finished_;
    }
}

void ScriptedServer::WaitUntilIdle() const {
    // Up to 500 waits of 10 ms, about 5 s, and then it returns even if connections are still busy.
    for (int i = 0; i < 500 && finished_ < connections_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::vector<std::string> ScriptedServer::Requests() const {
    const std::lock_guard lock(received_.mutex);
    return received_.requests;
}

std::vector<std::string> ScriptedServer::Lines() const {
    const std::lock_guard lock(received_.mutex);
    return received_.lines;
}

std::u16string ScriptedServer::Url(std::string_view path) const {
    return FromUtf8("http://" + host_ + ":" + std::to_string(port_)) + FromUtf8(path);
}

ScriptedServer::Script ScriptedServer::Always(std::string response) {
    return [response](ScriptedConnection& c) {
        while (!c.ReadRequest().empty()) c.Send(response);
    };
}

ScriptedServer::Script ScriptedServer::OnceThenClose(std::string response) {
    return [response](ScriptedConnection& c) {
        // Run calls Close again after the script, and that call returns at once because socket_ is
        // already reset.
        if (!c.ReadRequest().empty()) c.Send(response);
        c.Close();
    };
}

std::string OkResponse(std::string_view body, std::string_view extraHeaders) {
    // For example, body "hi" gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi"; each extra
    // header has to end in its own CRLF.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + std::string(extraHeaders) +
           "\r\n" + std::string(body);
}
