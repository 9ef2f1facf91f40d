#pragma once
// The SMTP client (RFC 5321, with AUTH of RFC 4954) that mails crash reports: plain SMTP, EHLO
// with a HELO fallback, LOGIN or PLAIN as the server offers, one message per session.
#include <cstdint>
#include <vector>

#include "base/ustring.h"
#include "network/net_cmd_tcp_client.h"
#include "network/net_mail_message.h"

class TNetSMTP : public TNetCmdTCPClient {
public:
    TNetSMTP();

    // Where the server is; the port starts at 25.
    using TNetTCPClientCustom::Host;
    using TNetTCPClientCustom::Port;
    // Empty: no login, even when the server offers one.
    UString Username;
    UString Password;
    // The name this side gives in EHLO and HELO.
    UString HeloName = u"localhost";
    // Milliseconds each write may wait for room; 0 or less waits without limit. A server that
    // answers DATA and then stops reading would otherwise hold a large report, and the user
    // waiting for it, for good.
    int TransferTimeout = 60000;

    // Connects, greets, logs in, hands over the message and says goodbye. A refused step raises
    // ENetReplyRFCError with the server's text, and a command this side refuses to send raises
    // ENetCommandInvalid; both still say goodbye. The connection is closed on every way out.
    void Send(const TMailMessage& message);

    // What the last EHLO offered, one keyword and its parameters a line ("AUTH LOGIN PLAIN").
    const std::vector<UString>& Extensions() const { return extensions_; }

private:
    void Exchange(const TMailMessage& message);
    void Quit();
    void Greet();
    void Authenticate();
    void TransferData(const std::string& composed);
    bool Offers(UStringView mechanism) const;

    std::vector<UString> extensions_;
};

// Each line of a composed message as DATA carries it: a line that begins with "." gets a second
// one (RFC 5321 4.5.2), and the closing "." line ends it.
std::string DotStuff(const std::string& composed);
