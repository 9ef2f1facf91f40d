#include "network/net_cmd_tcp_client.h"

#include <algorithm>

#include "network/net_exceptions.h"

namespace {

// CR and LF end a command line on the wire, and many servers end it at a NUL too: a line holding
// one would pass what follows to the server as a command of its own.
bool BreaksTheLine(UStringView line) { return line.find_first_of(UStringView(u"\r\n\0", 3)) != UStringView::npos; }

bool Contains(TNetCmdTCPClient::TReplyCodes codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

void TNetCmdTCPClient::SendLine(UStringView line) {
    TNetIOHandlerStack& handler = ConnectedIOHandler();
    if (BreaksTheLine(line)) throw ENetCommandInvalid(line);
    Trace(TNetTraceDirection::Sent, line);
    handler.Write(EncodeWireText(line, encoding_) + "\r\n");
    handler.FlushWriteBuffer();
}

const TNetReply& TNetCmdTCPClient::SendCmd(UStringView command, TReplyCodes accepted) {
    SendLine(command);
    return GetResponse(accepted);
}

const TNetReply& TNetCmdTCPClient::GetResponse(TReplyCodes accepted) {
    ReadResponse();
    Check(lastCmdResult_, accepted);
    return lastCmdResult_;
}

const TNetReply& TNetCmdTCPClient::ReadResponse() {
    lastCmdResult_.Clear();
    lastCmdResult_ = ReadReply();
    return lastCmdResult_;
}

TNetReply TNetCmdTCPClient::ReadReply() {
    TNetIOHandlerStack& handler = ConnectedIOHandler();
    TNetReplyBuilder builder;
    for (;;) {
        const std::string raw = handler.ReadLn(TNetReplyBuilder::kMaxLineLength);
        const UString line = DecodeWireText(raw, encoding_);
        Trace(TNetTraceDirection::Received, line);
        // The line end is counted as two bytes whether or not the CR came.
        if (builder.Add(line, raw.size() + 2)) return builder.Reply();
    }
}

void TNetCmdTCPClient::Check(const TNetReply& reply, TReplyCodes accepted) {
    if (serviceClosingRule_ && reply.Code == 421 && !Contains(accepted, 421)) {
        Disconnect();
        RaiseServiceNotAvailable(reply);
    }
    if (accepted.size() > 0 && !Contains(accepted, reply.Code)) RaiseReplyError(reply);
}

void TNetCmdTCPClient::RaiseServiceNotAvailable(const TNetReply& reply) { throw ENetReplyRFCError(reply); }

void TNetCmdTCPClient::RaiseReplyError(const TNetReply& reply) { throw ENetReplyRFCError(reply); }

void TNetCmdTCPClient::Trace(TNetTraceDirection direction, UStringView line) const {
    if (OnTrace) OnTrace(direction, line);
}
