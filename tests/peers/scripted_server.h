#pragma once
// A loopback HTTP server that says exactly what a test tells it to, for the answers no real
// server gives on demand: a body cut short, a close right after the request, silence. It takes
// connections one after another on a thread of its own and runs the script on each.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

class ScriptedConnection {
public:
    using Recorder = std::function<void(const std::string& request)>;
    ScriptedConnection(platform::SocketHandle s, const std::atomic<bool>& stopping, Recorder record);
    // The next request head, up to and including its empty line; empty when the client has
    // closed the connection (or the server is stopping).
    std::string ReadRequest();
    // False when the client has gone before all of it was sent, or the server is stopping.
    bool Send(std::string_view bytes);
    // An orderly close, after the request has been read.
    void Close();
    // Closes with the request still unread, which the system answers with a reset.
    void CloseUnread();

private:
    bool WaitFor(platform::SelectFor what);

    platform::UniqueSocket socket_;
    const std::atomic<bool>& stopping_;
    Recorder record_;
    std::string pending_;
};

class ScriptedServer {
public:
    using Script = std::function<void(ScriptedConnection&)>;
    explicit ScriptedServer(Script script, platform::AddressFamily family = platform::AddressFamily::IPv4);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::u16string Url(std::string_view path) const;
    int Connections() const { return connections_; }
    // Every request head received, in order, over all connections.
    std::vector<std::string> Requests() const;

    // Answers every request on a connection with the same response, until the client closes.
    static Script Always(std::string response);
    // Answers one request, then closes the connection.
    static Script OnceThenClose(std::string response);

private:
    void Run();

    Script script_;
    platform::WinsockSession winsock_;
    platform::UniqueSocket listener_;
    std::uint16_t port_ = 0;
    std::string host_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// An HTTP/1.1 200 response with a Content-Length.
std::string OkResponse(std::string_view body, std::string_view extraHeaders = "");
