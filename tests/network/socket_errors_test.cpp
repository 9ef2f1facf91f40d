#include <gtest/gtest.h>

#include "network/net_exceptions.h"
#include "platform/socket_errors.h"

#ifndef _WIN32
#include <netdb.h>

#include <cerrno>

#include "platform/posix/socket_error_map.h"
#endif

namespace {

#ifndef _WIN32
// Windows gives these numbers itself.
TEST(SocketErrors, ThisMachinesFailuresGetTheWindowsNumbers) {
    struct Case {
        int error;
        int wsa;
    };
    const Case cases[] = {
        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {ECONNRESET, 10054}, {EPIPE, 10054}, {ECONNABORTED, 10053},
        {ENETUNREACH, 10051},  {EHOSTUNREACH, 10065}, {ENOTSOCK, 10038}, {EADDRINUSE, 10048}, {EINPROGRESS, 10036},
        {EWOULDBLOCK, 10035},  {EMFILE, 10024},    {ENOBUFS, 10055},   {ENODATA, 10107},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::WsaErrorFromErrno(c.error), c.wsa) << c.error;
    EXPECT_EQ(platform::WsaErrorFromGai(EAI_NONAME, 0), 11001);
    EXPECT_EQ(platform::WsaErrorFromGai(EAI_AGAIN, 0), 11002);
    EXPECT_EQ(platform::WsaErrorFromGai(EAI_SYSTEM, ECONNREFUSED), 10061);
}
#endif

TEST(SocketErrors, MessageIsNumberLineBreakAndText) {
    struct Case {
        int number;
        UString message;
    };
    const Case cases[] = {
        {10061, u"Socket Error # 10061\r\nConnection refused."},
        {11001, u"Socket Error # 11001\r\nHost not found."},
        {10004, u"Socket Error # 10004\r\nInterrupted system call."},
        {10066, u"Socket Error # 10066\r\nDirectory not empty"},
        {10107, u"Socket Error # 10107\r\n"},
    };
    for (const Case& c : cases) {
        const ENetSocketError error(c.number);
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(error.LastError, c.number);
    }
    EXPECT_THROW(RaiseSocketError(10038), ENetNotASocket);
}

}  // namespace
