#pragma once
// The FTP upload client: connect and log in, change the remote folder, store one local file in
// active mode, disconnect.
#include <cstdint>
#include <vector>

#include "base/ustring.h"
#include "network/net_cmd_tcp_client.h"
#include "network/net_reply.h"
#include "network/stream.h"

class TNetIOHandlerStack;

using TNetReplyFTP = TNetReply;

// What the type command asks for: "A" (text) or "I" (image, the bytes as they are). The client
// sends a file's bytes unchanged either way; a server that honours "A" rewrites line ends.
enum class TNetFTPTransferType { ftASCII, ftBinary };

class TNetFTP : public TNetCmdTCPClient {
public:
    // The name the client gives a server that lists "CLNT".
    static constexpr const char16_t* kClientName = u"vorl Updater 1.0";

    TNetFTP();

    using TNetTCPClientCustom::Host;
    using TNetTCPClientCustom::Port;
    UString Username;
    UString Password;
    // "HOST" before the login, for servers that keep several sites on one address.
    bool UseHOST = true;
    TNetFTPTransferType TransferType = TNetFTPTransferType::ftASCII;
    // Milliseconds the server has to open the data connection.
    int ListenTimeout = 10000;
    // Milliseconds each write on the data connection may wait for room; 0 or less waits without
    // limit. Without a bound a server that stops reading would hold the caller for good.
    int TransferTimeout = 60000;

    // The server's greeting (or its answer to "HOST" when that was 220).
    TNetReplyFTP Greeting;
    // The first text line of the answer to "SYST"; "Unknown" when the server did not know it.
    UString SystemDesc;
    // The feature lines of the answer to "FEAT".
    std::vector<UString> Capabilities;
    // Whether a feature line's first word is the name, without regard to case.
    bool Supports(UStringView capability) const;

    // Opens the control connection, reads the greeting, logs in and prepares for transfers. On a
    // client still connected it fails with "Already connected." and drops that connection.
    void Connect();
    void Login();
    void ChangeDir(UStringView dirName);
    // Uploads the local file under destFile, or under its own name when destFile is empty;
    // append adds to the remote file, and a startPos above 0 resumes from that byte.
    void Put(UStringView sourceFile, UStringView destFile = {}, bool append = false, std::int64_t startPos = -1);
    // "QUIT", a short wait for its answer, and the connection closed; never fails.
    void Disconnect();

protected:
    [[noreturn]] void RaiseServiceNotAvailable(const TNetReply& reply) override;

private:
    // False when a server closed the connection in answer to "HOST" and asks for a second try
    // without it.
    bool ConnectOnce(bool sendHost);
    void ReadGreeting();
    bool SendHost();
    void SendPassword();
    void ReadFeatures();
    void NegotiateUTF8();
    void ReadSystem();
    void SendSiteZone();
    bool WantsSiteZone() const;
    void SendType();
    void Transfer(TStream& file, UStringView command, TNetIOHandlerStack& data, bool& started);
};
