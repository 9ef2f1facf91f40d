#pragma once
// aiosmtpd on a loopback port of its own, with a login, keeping every mail it accepts in its
// folder (tests/peers/smtp_sink.py), as the publisher's mail relay would receive crash reports.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "peers/peer_server.h"

class AiosmtpdPeer {
public:
    static constexpr const char* kUser = "tkrplx";
    static constexpr const char* kPassword = "Kstone58";

    AiosmtpdPeer();
    std::uint16_t Port() const { return server_.Port(); }

    struct Mail {
        std::string envelope;  // "from ...", "to ...", "auth MECHANISM USER" lines
        std::string message;   // as received, after the dots of DATA are taken off
    };
    // Waits (a little) for the mails a test knows are due; only those that came since this object did.
    std::vector<Mail> Mails(size_t due) const;

private:
    std::filesystem::path MailFile(int number, const char* kind) const;

    PeerServer server_{"aiosmtpd"};
    int mailsBefore_ = 0;  // what a shared server received before this object came
};
