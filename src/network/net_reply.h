#pragma once
// The numbered replies of the text protocols (FTP, SMTP): the reply record, how the lines of one
// reply are recognised and taken apart, and the failures that carry a reply.
#include <cstddef>
#include <vector>

#include "base/ustring.h"
#include "network/net_exceptions.h"

// A reply: its three-digit code and its text lines without the code.
class TNetReply {
public:
    int Code = 0;
    std::vector<UString> Text;

    void Clear();
    // Each text line followed by CR LF: what a failure that carries this reply says.
    UString FormattedText() const;
};

// Gathers the lines of one reply as they are read. A line is trimmed of surrounding blanks, and
// empty lines are skipped. When the fourth character of the first line is "-" the reply goes on
// until a line that begins with the same code followed by a blank, or that is the code alone.
class TNetReplyBuilder {
public:
    // What a server may make the client hold: one line, and one whole reply with its line ends.
    static constexpr std::size_t kMaxLineLength = 16384;
    static constexpr std::size_t kMaxReplySize = 1048576;

    // One line without its line end, and how many bytes it took on the wire with the line end.
    // Returns whether the reply is complete. A first line whose code is not a number from 100 to
    // 999 raises ENetException "Reply Code is not valid: %s"; more than kMaxReplySize bytes in
    // all raise ENetReplyTooLarge.
    bool Add(UStringView line, std::size_t wireBytes);
    const TNetReply& Reply() const { return reply_; }

private:
    void AddFirst(UString line);
    void AddLater(UString line);

    TNetReply reply_;
    UString code_;
    bool started_ = false;
    bool multiLine_ = false;
    std::size_t bytes_ = 0;
};

// A reply whose code the command does not accept. ErrorCode is the reply's code; the message,
// like ErrorMessage, is its text lines, each followed by CR LF.
class ENetReplyRFCError : public ENetProtocolException {
public:
    explicit ENetReplyRFCError(const TNetReply& reply)
        : ENetProtocolException(reply.FormattedText(), reply.Code, reply.FormattedText()) {}
};

class ENetReplyTooLarge : public ENetException {
public:
    ENetReplyTooLarge() : ENetException(u"Reply larger than 1048576 bytes.") {}
};
