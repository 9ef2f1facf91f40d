#pragma once
// The Windows headers, without the macros that would rename the platform layer's own functions of
// the same names (DeleteFile, ShellExecute, ...) to their wide variants. The platform headers that
// define constants the Windows headers define as macros (registry.h, shell.h, socket_errors.h)
// come before this one.
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>
#include <objbase.h>
#include <shellapi.h>

#undef DeleteFile
#undef GetComputerName
#undef ShellExecute
#undef GetFileVersionInfoSize
#undef GetFileVersionInfo
#undef VerQueryValue
#undef GetAddrInfo
