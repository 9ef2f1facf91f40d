#include "network/net_exceptions.h"

#include "base/format.h"
#include "platform/socket_errors.h"

ENetSocketError::ENetSocketError(int lastError)
    : ENetException(Format(u"Socket Error # %d\r\n%s", {lastError, platform::SocketErrorText(lastError)})),
      LastError(lastError) {}

ENetBodyTooLarge::ENetBodyTooLarge(std::int64_t limit)
    : ENetException(Format(u"Response body larger than %d bytes without an announced length; the transfer was stopped.",
                           {limit})) {}

void RaiseSocketError(int lastError) {
    if (lastError == platform::WSAENOTSOCK) throw ENetNotASocket(lastError);
    throw ENetSocketError(lastError);
}
