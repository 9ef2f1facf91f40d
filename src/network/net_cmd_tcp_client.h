#pragma once
// A TCP client for the text protocols that send a command line and read one numbered reply
// (FTP, SMTP), on the connection layer every client shares.
#include <functional>
#include <initializer_list>

#include "base/ustring.h"
#include "network/net_reply.h"
#include "network/net_tcp_client.h"
#include "network/net_text_encoding.h"

enum class TNetTraceDirection { Sent, Received };
// One line of the control exchange as text, without its line end.
using TNetTraceEvent = std::function<void(TNetTraceDirection direction, UStringView line)>;

class TNetCmdTCPClient : public TNetTCPClientCustom {
public:
    using TReplyCodes = std::initializer_list<int>;

    // Every command line sent and every reply line read; for a transcript such as a verbose
    // command-line run. Not assigned by the system.
    TNetTraceEvent OnTrace;

    TNetTextEncoding Encoding() const { return encoding_; }
    void SetEncoding(TNetTextEncoding encoding) { encoding_ = encoding; }

    // Sends the command line and reads its reply. When accepted is not empty, a reply whose code
    // is not in it fails with the reply (RaiseReplyError).
    const TNetReply& SendCmd(UStringView command, TReplyCodes accepted = {});
    // Reads one reply into LastCmdResult and checks it as SendCmd does.
    const TNetReply& GetResponse(TReplyCodes accepted = {});
    // Reads one reply into LastCmdResult without looking at its code, not even for 421: for the
    // reply to a parting command, which nothing depends on.
    const TNetReply& ReadResponse();
    // Sends one line, CR LF added, without reading anything. A line holding CR, LF or NUL raises
    // ENetCommandInvalid with nothing sent.
    void SendLine(UStringView line);
    const TNetReply& LastCmdResult() const { return lastCmdResult_; }

protected:
    // Reply 421 means the server is closing the control connection. A protocol that turns this
    // rule on fails every command whose list does not name 421, even one that takes any reply:
    // the connection is closed at once, with no parting command, since the server is gone, and
    // RaiseServiceNotAvailable says how it fails.
    void SetServiceClosingRule(bool on) { serviceClosingRule_ = on; }
    [[noreturn]] virtual void RaiseServiceNotAvailable(const TNetReply& reply);
    // A reply not accepted: ENetReplyRFCError unless the protocol has a class of its own.
    [[noreturn]] virtual void RaiseReplyError(const TNetReply& reply);

private:
    TNetReply ReadReply();
    void Check(const TNetReply& reply, TReplyCodes accepted);
    void Trace(TNetTraceDirection direction, UStringView line) const;

    TNetTextEncoding encoding_ = TNetTextEncoding::enc8Bit;
    bool serviceClosingRule_ = false;
    TNetReply lastCmdResult_;
};
