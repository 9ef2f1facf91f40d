#include "network/net_ftp.h"

#include <exception>

#include "base/format.h"
#include "base/strutils.h"
#include "network/file_read_stream.h"
#include "network/net_ftp_exceptions.h"
#include "network/net_ftp_text.h"
#include "network/net_io_handler.h"
#include "network/net_otp.h"
#include "network/net_simple_server.h"

TNetFTP::TNetFTP() {
    Port = 21;
    SetServiceClosingRule(true);
}

bool TNetFTP::Supports(UStringView capability) const { return FindCapability(Capabilities, capability) != nullptr; }

void TNetFTP::RaiseServiceNotAvailable(const TNetReply& reply) { throw ENetFTPServiceNotAvailable(reply); }

void TNetFTP::Connect() {
    if (Connected()) {
        // The old connection may be in any state; the next Connect must start afresh.
        TNetTCPConnection::Disconnect();
        throw ENetAlreadyConnected();
    }
    if (!ConnectOnce(UseHOST)) ConnectOnce(false);
}

bool TNetFTP::ConnectOnce(bool sendHost) {
    SetEncoding(TNetTextEncoding::enc8Bit);
    Greeting.Clear();
    SystemDesc.clear();
    Capabilities.clear();
    TNetTCPClientCustom::Connect();
    bool greeted = false;
    try {
        ReadGreeting();
        greeted = true;
        if (sendHost && !SendHost()) return false;
        Login();
        ReadSystem();
        if (WantsSiteZone()) SendSiteZone();
        // Again after the login's: the type holds whatever SYST and SITE ZONE did to the session.
        SendType();
    } catch (...) {
        // A server that has greeted us is owed a goodbye; before that there is nobody to tell.
        if (greeted) Disconnect();
        else TNetTCPConnection::Disconnect();
        throw;
    }
    return true;
}

void TNetFTP::ReadGreeting() {
    const TNetReply& first = GetResponse();
    if (first.Code >= 100 && first.Code <= 199) GetResponse({220});
    else if (first.Code != 220) RaiseReplyError(first);
    Greeting = LastCmdResult();
}

bool TNetFTP::SendHost() {
    const bool mayRetry = !Greeting.Text.empty() && Greeting.Text[0].find(u"WS_FTP Server") != UString::npos;
    SendLine(u"HOST " + HostArgument(Host));
    try {
        GetResponse();
    } catch (const ENetConnClosedGracefully&) {
        if (!mayRetry) throw;
        TNetTCPConnection::Disconnect();
        return false;
    } catch (const ENetSocketError&) {
        if (!mayRetry) throw;
        TNetTCPConnection::Disconnect();
        return false;
    }
    if (LastCmdResult().Code == 220) Greeting = LastCmdResult();
    return true;
}

void TNetFTP::Login() {
    if (SendCmd(u"USER " + Username, {230, 232, 331}).Code == 331) SendPassword();
    ReadFeatures();
    if (Supports(u"CLNT")) SendCmd(UString(u"CLNT ") + kClientName);
    if (Supports(u"UTF8")) NegotiateUTF8();
    SendType();
}

void TNetFTP::SendPassword() {
    // A reply that asks for a one-time password with a challenge we cannot answer fails here: the
    // plain password must not go where the server expects none.
    const auto challenge = FindOtpChallenge(LastCmdResult().Text);
    const UString password = challenge ? OtpResponse(*challenge, Password) : Password;
    // No account is configured, so a server that asks for one (332) is refused with its words.
    if (SendCmd(u"PASS " + password, {230, 332}).Code == 332) RaiseReplyError(LastCmdResult());
}

void TNetFTP::ReadFeatures() {
    const TNetReply& reply = SendCmd(u"FEAT");
    Capabilities.clear();
    if ((reply.Code == 211 || reply.Code == 221) && reply.Text.size() > 2)
        Capabilities.assign(reply.Text.begin() + 1, reply.Text.end() - 1);
}

void TNetFTP::NegotiateUTF8() {
    int code = SendCmd(u"OPTS UTF8 ON").Code;
    if (code != 200 && code != 220) {
        code = SendCmd(u"OPTS UTF-8 NLST").Code;
        if (code != 200) return;
    }
    SetEncoding(TNetTextEncoding::encUTF8);
}

void TNetFTP::ReadSystem() {
    const TNetReply& reply = SendCmd(u"SYST");
    SystemDesc = reply.Code == 500 ? UString(u"Unknown") : reply.Text.empty() ? UString() : reply.Text[0];
}

bool TNetFTP::WantsSiteZone() const {
    return (!Greeting.Text.empty() && GreetingWantsSiteZone(Greeting.Text[0])) ||
           SiteListsZone(FindCapability(Capabilities, u"SITE"));
}

// The server's time offset in a 210 answer is of no use to an upload.
void TNetFTP::SendSiteZone() { SendCmd(u"SITE ZONE"); }

void TNetFTP::SendType() { SendCmd(TransferType == TNetFTPTransferType::ftBinary ? u"TYPE I" : u"TYPE A", {200}); }

void TNetFTP::ChangeDir(UStringView dirName) { SendCmd(u"CWD " + UString(dirName), {200, 250, 257}); }

void TNetFTP::Put(UStringView sourceFile, UStringView destFile, bool append, std::int64_t startPos) {
    TFileReadStream file(sourceFile);
    const UString remote = destFile.empty() ? FileNamePart(sourceFile) : UString(destFile);
    if (remote.empty()) throw ENetFTPUploadFileNameCanNotBeEmpty();
    if (!Connected()) throw ENetConnClosedGracefully();
    if (startPos > 0) file.SetPosition(startPos);

    TNetIOHandlerStack data;
    data.SetWorkTarget(this);
    data.SetWriteTimeout(TransferTimeout);
    bool started = false;
    std::exception_ptr failure;
    try {
        if (startPos > 0) SendCmd(Format(u"REST %d", {startPos}), {350});
        Transfer(file, (append ? u"APPE " : u"STOR ") + remote, data, started);
    } catch (...) {
        failure = std::current_exception();
    }
    // Finishing: the server's last word on the transfer decides, even after a local failure;
    // a failure of that read replaces the earlier one. Before the server has taken the transfer
    // command there is no such word to wait for.
    data.Close();
    if (!started) {
        if (failure) std::rethrow_exception(failure);
        return;
    }
    GetResponse({226, 225, 250});
    if (failure) std::rethrow_exception(failure);
}

void TNetFTP::Transfer(TStream& file, UStringView command, TNetIOHandlerStack& data, bool& started) {
    platform::SocketAddress local = IOHandler()->LocalAddress();
    local.port = 0;
    TNetSimpleServer listener;
    listener.Listen(local, 1);
    SendCmd(PortCommand(listener.Address()), {200});
    SendCmd(command, {125, 150});
    started = true;
    platform::UniqueSocket connection = listener.Accept(ListenTimeout, IOHandler()->PeerAddress());
    if (!connection) throw ENetAcceptTimeout();
    listener.Close();
    data.Adopt(std::move(connection));
    data.WriteStream(file);
    // Closing the data connection is what ends the file for the server.
    data.Close();
}

void TNetFTP::Disconnect() {
    if (Connected()) {
        try {
            SendLine(u"QUIT");
            if (IOHandler()->InputArrives(100)) ReadResponse();
        } catch (const ENetException&) {
            // the server may have gone already; the connection is closed all the same
        }
    }
    TNetTCPConnection::Disconnect();
}
