/*
 * Maps Windows Sockets error numbers to English messages. kTexts pairs each number with its text,
 * and SocketErrorText finds a number by binary search, so the lookup works only while the table
 * stays in ascending order of number. A number that is not in the table gives an empty text.
 */
#include "platform/socket_errors.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// One row of kTexts: an error number and a static text that outlives every caller.
struct ErrorText {
    int number;
    const char16_t* text;
};

// Sorted by number.
constexpr ErrorText kTexts[] = {
    {WSAEINTR, u"Interrupted system call."},
    {WSAEBADF, u"Bad file number."},
    {WSAEACCES, u"Access denied."},
    {WSAEFAULT, u"Buffer fault."},
    {WSAEINVAL, u"Invalid argument."},
    {WSAEMFILE, u"Too many open files."},
    {WSAEWOULDBLOCK, u"Operation would block."},
    {WSAEINPROGRESS, u"Operation now in progress."},
    {WSAEALREADY, u"Operation already in progress."},
    {WSAENOTSOCK, u"Socket operation on non-socket."},
    {WSAEDESTADDRREQ, u"Destination address required."},
    {WSAEMSGSIZE, u"Message too long."},
    {WSAEPROTOTYPE, u"Protocol wrong type for socket."},
    {WSAENOPROTOOPT, u"Bad protocol option."},
    {WSAEPROTONOSUPPORT, u"Protocol not supported."},
    {WSAESOCKTNOSUPPORT, u"Socket type not supported."},
    {WSAEOPNOTSUPP, u"Operation not supported on socket."},
    {WSAEPFNOSUPPORT, u"Protocol family not supported."},
    {WSAEAFNOSUPPORT, u"Address family not supported by protocol family."},
    {WSAEADDRINUSE, u"Address already in use."},
    {WSAEADDRNOTAVAIL, u"Cannot assign requested address."},
    {WSAENETDOWN, u"Network is down."},
    {WSAENETUNREACH, u"Network is unreachable."},
    {WSAENETRESET, u"Net dropped connection or reset."},
    {WSAECONNABORTED, u"Software caused connection abort."},
    {WSAECONNRESET, u"Connection reset by peer."},
    {WSAENOBUFS, u"No buffer space available."},
    {WSAEISCONN, u"Socket is already connected."},
    {WSAENOTCONN, u"Socket is not connected."},
    {WSAESHUTDOWN, u"Cannot send or receive after socket is closed."},
    {WSAETOOMANYREFS, u"Too many references, cannot splice."},
    {WSAETIMEDOUT, u"Connection timed out."},
    {WSAECONNREFUSED, u"Connection refused."},
    {WSAELOOP, u"Too many levels of symbolic links."},
    {WSAENAMETOOLONG, u"File name too long."},
    {WSAEHOSTDOWN, u"Host is down."},
    {WSAEHOSTUNREACH, u"No route to host."},
    {WSAENOTEMPTY, u"Directory not empty"},
    {WSAHOST_NOT_FOUND, u"Host not found."},
};

}  // namespace

UString SocketErrorText(int errorNumber) {
    // lower_bound returns the first row whose number is not below errorNumber. A row inserted out
    // of order could make its own number, or others', impossible to find.
    const auto found = std::lower_bound(std::begin(kTexts), std::end(kTexts), errorNumber,
                                        [](const ErrorText& e, int n) { return e.number < n; });
    // This covers both running off the end and landing on a larger number. Either way the result
    // is an empty UString, which callers can test for.
    if (found == std::end(kTexts) || found->number != errorNumber) return {};
    return found->text;
}

}  // namespace platform
