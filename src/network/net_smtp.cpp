#include "network/net_smtp.h"

#include "base/strutils.h"
#include "network/net_base64.h"
#include "network/net_exceptions.h"

namespace {

// Closes the connection on every way out of a session.
class SessionEnd {
public:
    explicit SessionEnd(TNetSMTP& client) : client_(client) {}
    ~SessionEnd() { client_.Disconnect(); }
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    TNetSMTP& client_;
};

std::string Base64Of(UStringView text) { return EncodeBase64(ToUtf8(text)); }

}  // namespace

TNetSMTP::TNetSMTP() {
    Port = 25;
    SetServiceClosingRule(true);
}

std::string DotStuff(const std::string& composed) {
    std::string out;
    out.reserve(composed.size() + composed.size() / 64 + 8);
    std::size_t start = 0;
    if (composed.starts_with('.')) out += '.';
    for (std::size_t dot = composed.find("\n."); dot != std::string::npos; dot = composed.find("\n.", start)) {
        out.append(composed, start, dot + 1 - start);
        out += '.';
        start = dot + 1;
    }
    out.append(composed, start);
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + ".\r\n";
}

void TNetSMTP::Send(const TMailMessage& message) {
    const SessionEnd end(*this);
    Connect();
    IOHandler()->SetWriteTimeout(TransferTimeout);
    try {
        Exchange(message);
    } catch (const ENetReplyRFCError&) {
        // A refusal leaves the session open, and RFC 5321 4.1.1.10 asks for QUIT even then; after
        // a 421 the connection is closed already, and after a broken write or silence there is
        // nobody left to tell.
        Quit();
        throw;
    } catch (const ENetCommandInvalid&) {
        Quit();
        throw;
    }
    Quit();
}

void TNetSMTP::Exchange(const TMailMessage& message) {
    GetResponse({220});
    Greet();
    Authenticate();
    SendCmd(u"MAIL FROM:<" + message.From + u">", {250});
    for (const UString& recipient : message.Recipients) SendCmd(u"RCPT TO:<" + recipient + u">", {250, 251});
    SendCmd(u"DATA", {354});
    TransferData(message.Compose());
    GetResponse({250});
}

// Whatever the goodbye brings changes nothing: the message was taken, or the failure that
// brought us here is the one to report.
void TNetSMTP::Quit() {
    if (!Connected()) return;
    try {
        SendCmd(u"QUIT");
    } catch (const ENetException&) {
    }
}

void TNetSMTP::Greet() {
    extensions_.clear();
    const TNetReply& reply = SendCmd(u"EHLO " + HeloName);
    if (reply.Code == 250) {
        // The first line names the server; the others are its extensions.
        extensions_.assign(reply.Text.begin() + (reply.Text.empty() ? 0 : 1), reply.Text.end());
        return;
    }
    SendCmd(u"HELO " + HeloName, {250});
}

bool TNetSMTP::Offers(UStringView mechanism) const {
    for (const UString& line : extensions_) {
        // "AUTH LOGIN PLAIN", or the older "AUTH=LOGIN" form.
        if (line.size() < 5 || !SameTextIgnoringCase(line.substr(0, 4), u"AUTH") || (line[4] != u' ' && line[4] != u'='))
            continue;
        UStringView rest = UStringView(line).substr(5);
        while (!rest.empty()) {
            const size_t blank = rest.find(u' ');
            if (SameTextIgnoringCase(rest.substr(0, blank), mechanism)) return true;
            if (blank == UStringView::npos) break;
            rest = rest.substr(blank + 1);
        }
    }
    return false;
}

void TNetSMTP::Authenticate() {
    if (Username.empty()) return;
    if (Offers(u"PLAIN")) {
        const UString credentials = UString(1, u'\0') + Username + UString(1, u'\0') + Password;
        SendCmd(u"AUTH PLAIN " + FromUtf8(Base64Of(credentials)), {235});
    } else if (Offers(u"LOGIN")) {
        SendCmd(u"AUTH LOGIN", {334});
        SendCmd(FromUtf8(Base64Of(Username)), {334});
        SendCmd(FromUtf8(Base64Of(Password)), {235});
    }
    // A server that offers no login of ours is tried without one: it may well relay for us.
}

void TNetSMTP::TransferData(const std::string& composed) {
    TNetIOHandlerStack& handler = ConnectedIOHandler();
    handler.Write(DotStuff(composed));
    handler.FlushWriteBuffer();
}
