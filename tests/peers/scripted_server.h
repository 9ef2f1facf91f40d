#pragma once
// A loopback server that says exactly what a test tells it to, for the answers no real server gives
// on demand: a body cut short, a reply out of turn, a close at any step, silence. It serves the
// request protocol (HTTP) and the line protocols (FTP, SMTP) alike: it takes connections one after
// another on a thread of its own, runs the script on each and records what the client sent.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

class ScriptedConnection {
public:
    // What the clients sent, over all connections of a server.
    struct Received {
        std::mutex mutex;
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    ScriptedConnection(platform::SocketHandle s, const std::atomic<bool>& stopping, int closeWaitMs, Received& received);

    // The next request head, up to and including its empty line; empty when the client has
    // closed the connection (or the server is stopping).
    std::string ReadRequest();
    // The next line without its line end; nothing when the client has closed the connection,
    // the server is stopping or no line came within timeoutMs (negative: no limit).
    std::optional<std::string> ReadLine(int timeoutMs = -1);
    // False when the client has gone before all of it was sent, or the server is stopping.
    bool Send(std::string_view bytes);
    // An orderly close: the client takes everything sent before the socket goes, so the close is
    // never a reset. What it still sends is read, its lines recorded, until it goes.
    void Close();
    // Closes with the request still unread, which the system answers with a reset.
    void CloseUnread();

private:
    // Whether the socket gets ready before the server stops, or before budgetMs of waiting are
    // spent (negative: no limit); what it waits is taken from the budget.
    bool WaitFor(platform::SelectFor what, int& budgetMs);
    // Reads what has arrived into pending_; false when the client has closed or gone.
    bool Receive();

    platform::UniqueSocket socket_;
    const std::atomic<bool>& stopping_;
    const int closeWaitMs_;
    Received& received_;
    std::string pending_;
};

class ScriptedServer {
public:
    using Script = std::function<void(ScriptedConnection&)>;
    // How long a client that stays silent is waited for once its script is done. An HTTP client
    // keeps a connection for its next request and is waited for until it goes; the clients of the
    // line protocols have said goodbye by then, and a server that waited on one that does not go
    // would keep the next connection waiting.
    enum Protocol { RequestProtocol, LineProtocol };

    explicit ScriptedServer(Script script, Protocol protocol = RequestProtocol,
                            platform::AddressFamily family = platform::AddressFamily::IPv4);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::u16string Url(std::string_view path) const;
    int Connections() const { return connections_; }
    // Waits (a little) until the script has finished with every connection taken so far, so
    // that what was recorded holds all the client sent.
    void WaitUntilIdle() const;
    // Every request head received, in order, over all connections.
    std::vector<std::string> Requests() const;
    // Every line received, in order, over all connections.
    std::vector<std::string> Lines() const;

    // Answers every request on a connection with the same response, until the client closes.
    static Script Always(std::string response);
    // Answers one request, then closes the connection.
    static Script OnceThenClose(std::string response);

private:
    void Run();

    Script script_;
    int closeWaitMs_;
    platform::WinsockSession winsock_;
    platform::UniqueSocket listener_;
    std::uint16_t port_ = 0;
    std::string host_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> finished_{0};
    mutable ScriptedConnection::Received received_;
    std::thread thread_;
};

// An HTTP/1.1 200 response with a Content-Length.
std::string OkResponse(std::string_view body, std::string_view extraHeaders = "");
