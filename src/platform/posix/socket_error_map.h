#pragma once
// This machine's socket failures in Windows Sockets numbers.

namespace platform {

int WsaErrorFromErrno(int error);
// A getaddrinfo result; systemErrno is errno at the time, for EAI_SYSTEM.
int WsaErrorFromGai(int result, int systemErrno);

}  // namespace platform
