#pragma once
// A scripted FTP server on the scripted server, for the exchanges no real server gives on demand:
// each command line, or else its verb, gets the reply the test names; "STOR" opens the data
// connection to the client's "PORT" address (or does not, or first from another address) and
// keeps what arrives.
#include <map>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "peers/scripted_server.h"
#include "platform/sockets.h"

// A reply that closes the control connection instead of answering.
inline const std::string kFtpClose = "<close>";

struct FtpScript {
    // Stall: connects and reads nothing for a second and a half, then closes.
    enum class Data { Connect, FromOtherAddressFirst, OnlyFromOtherAddress, None, Stall };

    std::string greeting = "220 Scripted FTP ready\r\n";
    // By whole command line first, then by verb. Defaults below answer an ordinary login.
    std::map<std::string, std::string> replies;
    Data data = Data::Connect;
    // After the data connection has closed (or, with Data::None, after the STOR reply).
    std::string finalReply = "226 Transfer complete\r\n";

    struct Received {
        std::mutex mutex;
        std::string bytes;
        int refusedConnections = 0;  // data connections the client closed without data
    };
    std::shared_ptr<Received> received = std::make_shared<Received>();

    std::string ReplyTo(const std::string& line) const {
        if (const auto exact = replies.find(line); exact != replies.end()) return exact->second;
        const std::string verb = line.substr(0, line.find(' '));
        if (const auto byVerb = replies.find(verb); byVerb != replies.end()) return byVerb->second;
        static const std::map<std::string, std::string> defaults = {
            {"HOST", "500 HOST not understood\r\n"}, {"USER", "331 Password required\r\n"},
            {"PASS", "230 Logged in\r\n"},           {"FEAT", "211-Features:\r\n MDTM\r\n211 End\r\n"},
            {"TYPE", "200 Type set to A\r\n"},       {"SYST", "215 UNIX Type: L8\r\n"},
            {"CWD", "250 Okay\r\n"},                 {"PORT", "200 PORT command successful\r\n"},
            {"STOR", "150 Opening data connection\r\n"}, {"QUIT", "221 Goodbye\r\n"},
            {"APPE", "150 Opening data connection\r\n"}, {"REST", "350 Restarting\r\n"},
        };
        const auto fallback = defaults.find(verb);
        return fallback != defaults.end() ? fallback->second : "502 Command not implemented\r\n";
    }

    ScriptedServer::Script Script() const {
        return [script = *this](ScriptedConnection& c) {
            c.Send(script.greeting);
            if (script.greeting.starts_with("421") || script.greeting == kFtpClose) return;
            platform::SocketAddress dataAddress;
            while (const auto line = c.ReadLine()) {
                const std::string reply = script.ReplyTo(*line);
                if (reply == kFtpClose) return;
                c.Send(reply);
                if (line->starts_with("PORT ")) dataAddress = ParsePort(line->substr(5));
                if ((line->starts_with("STOR ") || line->starts_with("APPE ")) && reply.starts_with("1")) {
                    script.RunData(dataAddress);
                    c.Send(script.finalReply);
                }
                if (*line == "QUIT") return;
            }
        };
    }

private:
    static platform::SocketAddress ParsePort(const std::string& text) {
        int n[6] = {};
        std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
        platform::SocketAddress a;
        a.address = {static_cast<std::uint8_t>(n[0]), static_cast<std::uint8_t>(n[1]), static_cast<std::uint8_t>(n[2]),
                     static_cast<std::uint8_t>(n[3])};
        a.port = static_cast<std::uint16_t>(n[4] * 256 + n[5]);
        return a;
    }

    // Connects from the given loopback address and reads until the client closes; returns
    // whether anything came.
    bool ReceiveFrom(const platform::SocketAddress& to, std::uint8_t lastOctet) const {
        platform::SocketHandle handle;
        if (platform::Socket(platform::AddressFamily::IPv4, handle) != 0) return false;
        platform::UniqueSocket s(handle);
        platform::SocketAddress local;
        local.address = {127, 0, 0, lastOctet};
        if (platform::Bind(s.get(), local) != 0 || platform::Connect(s.get(), to) != 0) return false;
        std::string bytes;
        for (;;) {
            std::byte block[65536];
            std::size_t n = 0;
            if (platform::Recv(s.get(), block, n) != 0 || n == 0) break;
            bytes.append(reinterpret_cast<const char*>(block), n);
        }
        const std::lock_guard lock(received->mutex);
        received->bytes += bytes;
        return true;
    }

    void Stall(const platform::SocketAddress& to) const {
        platform::SocketHandle handle;
        if (platform::Socket(platform::AddressFamily::IPv4, handle) != 0) return;
        platform::UniqueSocket s(handle);
        if (platform::Connect(s.get(), to) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    void RunData(const platform::SocketAddress& to) const {
        if (data == Data::None) return;
        if (data == Data::Stall) return Stall(to);
        if (data != Data::Connect) {
            ReceiveFrom(to, 2);
            const std::lock_guard lock(received->mutex);
            if (received->bytes.empty()) ++received->refusedConnections;
        }
        if (data != Data::OnlyFromOtherAddress) ReceiveFrom(to, 1);
    }
};
