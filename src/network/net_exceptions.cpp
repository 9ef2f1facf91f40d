#include "network/net_exceptions.h"

#include "base/format.h"
#include "platform/socket_errors.h"

ENetSocketError::ENetSocketError(int lastError)
    : ENetException(Format(u"Socket Error # %d\r\n%s", {lastError, platform::SocketErrorText(lastError)})),
      LastError(lastError) {}

ENetBodyTooLarge::ENetBodyTooLarge(std::int64_t limit)
    : ENetException(Format(u"Response body larger than %d bytes without an announced length; the transfer was stopped.",
                           {limit})) {}

namespace {

// The command word when it is one (letters only); anything else could be part of a secret.
UString CommandWord(UStringView line) {
    const UStringView word = line.substr(0, line.find_first_not_of(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const bool endsWord = word.size() < line.size() && UStringView(u" \r\n\0", 4).find(line[word.size()]) != UStringView::npos;
    return endsWord && !word.empty() && word.size() <= 8 ? UString(word) : UString();
}

}  // namespace

ENetCommandInvalid::ENetCommandInvalid(UStringView line)
    : ENetException(CommandWord(line).empty()
                        ? UString(u"A command contains control characters; it was not sent.")
                        : Format(u"The argument of the %s command contains control characters; it was not sent.",
                                 {CommandWord(line)})) {}

void RaiseSocketError(int lastError) {
    if (lastError == platform::WSAENOTSOCK) throw ENetNotASocket(lastError);
    throw ENetSocketError(lastError);
}
