#pragma once
// The failures of the network clients. The message is what the user reads in the activity log.
#include <cstdint>

#include "base/exception.h"

class ENetException : public Exception {
public:
    using Exception::Exception;
};

// A socket call failed: "Socket Error # <number>" CR LF <text>.
class ENetSocketError : public ENetException {
public:
    explicit ENetSocketError(int lastError);
    const int LastError;
};

class ENetNotASocket : public ENetSocketError {
public:
    using ENetSocketError::ENetSocketError;
};

// Raises ENetNotASocket for 10038 and ENetSocketError for every other number.
[[noreturn]] void RaiseSocketError(int lastError);

class ENetConnClosedGracefully : public ENetException {
public:
    ENetConnClosedGracefully() : ENetException(u"Connection Closed Gracefully.") {}
};

// A command line that would carry a line break or a NUL to the server: the server would take what
// follows for a command of its own. The message names the command, never its argument, which may
// be a login or a password.
class ENetCommandInvalid : public ENetException {
public:
    explicit ENetCommandInvalid(UStringView line);
};

class ENetReadTimeout : public ENetException {
public:
    ENetReadTimeout() : ENetException(u"Read timed out.") {}
};

class ENetReadLnMaxLineLengthExceeded : public ENetException {
public:
    ENetReadLnMaxLineLengthExceeded() : ENetException(u"Max line length exceeded.") {}
};

// A server may not make the client hold more header text than this in one exchange.
class ENetHeaderBlockTooLarge : public ENetException {
public:
    ENetHeaderBlockTooLarge() : ENetException(u"Response headers larger than 1048576 bytes.") {}
};

// A body without an announced length may not grow without end: it would take all memory first.
class ENetBodyTooLarge : public ENetException {
public:
    explicit ENetBodyTooLarge(std::int64_t limit);
};

// Content-Length headers that disagree leave no way to tell where the body ends.
class ENetConflictingContentLength : public ENetException {
public:
    ENetConflictingContentLength() : ENetException(u"Conflicting Content-Length headers in the response.") {}
};

class ENetIOHandlerPropInvalid : public ENetException {
public:
    ENetIOHandlerPropInvalid() : ENetException(u"IOHandler value is not valid") {}
};

class ENetPortRequired : public ENetException {
public:
    ENetPortRequired() : ENetException(u"") {}
};

class ENetHostRequired : public ENetException {
public:
    ENetHostRequired() : ENetException(u"") {}
};

// An address the client cannot take: an unknown scheme, or characters that would change the
// request's meaning on the wire.
class ENetInvalidURL : public ENetException {
public:
    using ENetException::ENetException;
};

// A body whose framing cannot be read: continuing would pass off a damaged body as whole.
class ENetInvalidChunk : public ENetException {
public:
    ENetInvalidChunk() : ENetException(u"Invalid chunk size in response body.") {}
};

class ENetProtocolException : public ENetException {
public:
    ENetProtocolException(UString message, int errorCode, UString errorMessage)
        : ENetException(std::move(message)), ErrorCode(errorCode), ErrorMessage(std::move(errorMessage)) {}
    const int ErrorCode;
    const UString ErrorMessage;
};

// A response status other than success; the message is the status line as received.
class ENetHTTPProtocolException : public ENetProtocolException {
public:
    using ENetProtocolException::ENetProtocolException;
};
