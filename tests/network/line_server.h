#pragma once
// A loopback server for the line protocols (FTP, SMTP) that says exactly what a test tells it
// to: replies no real server gives on demand, a close at any step, silence. It takes connections
// one after another on a thread of its own, runs the script on each and records every line the
// client sent.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

class LineConnection {
public:
    using Recorder = std::function<void(const std::string& line)>;
    LineConnection(platform::SocketHandle s, const std::atomic<bool>& stopping, Recorder record)
        : socket_(s), stopping_(stopping), record_(std::move(record)) {}

    // The next line without its line end; nothing when the client has closed the connection,
    // the server is stopping or no line came within timeoutMs (negative: no limit).
    std::optional<std::string> ReadLine(int timeoutMs = -1) {
        int waited = 0;
        for (;;) {
            const std::size_t lf = pending_.find('\n');
            if (lf != std::string::npos) {
                std::string line = pending_.substr(0, lf);
                pending_.erase(0, lf + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                record_(line);
                return line;
            }
            if (!socket_ || stopping_) return std::nullopt;
            bool ready = false;
            if (platform::Select(socket_.get(), platform::SelectFor::Read, kPollMs, ready) != 0) return std::nullopt;
            if (!ready) {
                waited += kPollMs;
                if (timeoutMs >= 0 && waited >= timeoutMs) return std::nullopt;
                continue;
            }
            std::byte block[4096];
            std::size_t n = 0;
            if (platform::Recv(socket_.get(), block, n) != 0 || n == 0) return std::nullopt;
            pending_.append(reinterpret_cast<const char*>(block), n);
        }
    }

    void Send(std::string_view bytes) {
        std::span<const std::byte> rest = std::as_bytes(std::span(bytes));
        while (socket_ && !rest.empty()) {
            std::size_t sent = 0;
            if (platform::Send(socket_.get(), rest, sent) != 0) return;  // the client may have gone
            rest = rest.subspan(sent);
        }
    }

    // An orderly close that lets the client take everything first, so it is never a reset.
    void Close() {
        if (!socket_) return;
        platform::Shutdown(socket_.get(), platform::ShutdownHow::Send);
        while (ReadLine(2000)) {
        }
        socket_.Reset();
    }

private:
    static constexpr int kPollMs = 20;

    platform::UniqueSocket socket_;
    const std::atomic<bool>& stopping_;
    Recorder record_;
    std::string pending_;
};

class LineServer {
public:
    using Script = std::function<void(LineConnection&)>;

    explicit LineServer(Script script) : script_(std::move(script)) {
        platform::SocketHandle handle;
        Check(platform::Socket(platform::AddressFamily::IPv4, handle), "socket");
        listener_.Reset(handle);
        platform::SocketAddress loopback;
        loopback.address = {127, 0, 0, 1};
        Check(platform::Bind(listener_.get(), loopback), "bind");
        Check(platform::Listen(listener_.get(), 16), "listen");
        platform::SocketAddress bound;
        Check(platform::GetSockName(listener_.get(), bound), "getsockname");
        port_ = bound.port;
        thread_ = std::thread([this] { Run(); });
    }
    ~LineServer() {
        stopping_ = true;
        thread_.join();
    }
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    std::uint16_t Port() const { return port_; }
    int Connections() const { return connections_; }
    // Waits (a little) until the script has finished with every connection taken so far, so
    // that Lines() holds all the client sent.
    void WaitUntilIdle() const {
        for (int i = 0; i < 500 && finished_ < connections_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Every line received, in order, over all connections.
    std::vector<std::string> Lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    static void Check(int error, const char* what) {
        if (error != 0) throw std::runtime_error(std::string("line server: ") + what + " failed: " + std::to_string(error));
    }

    void Run() {
        while (!stopping_) {
            bool ready = false;
            if (platform::Select(listener_.get(), platform::SelectFor::Read, 20, ready) != 0) return;
            if (!ready) continue;
            platform::SocketHandle accepted;
            if (platform::Accept(listener_.get(), accepted) != 0) continue;
            ++connections_;
            LineConnection connection(accepted, stopping_, [this](const std::string& line) {
                const std::lock_guard lock(mutex_);
                lines_.push_back(line);
            });
            try {
                script_(connection);
            } catch (...) {
                // a script that fails shows up in the test's own checks
            }
            connection.Close();
            ++finished_;
        }
    }

    Script script_;
    platform::WinsockSession winsock_;
    platform::UniqueSocket listener_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread thread_;
};
