#pragma once
// The texts of the FTP exchange that follow rules of their own: the "HOST" and "PORT"
// arguments, the remote name of an upload, and what the greeting and features reveal.
#include <vector>

#include "base/ustring.h"
#include "platform/sockets.h"

// The host name, in square brackets when it is a numeric address.
UString HostArgument(UStringView host);
// "PORT h1,h2,h3,h4,p1,p2" for an IPv4 address; other families raise ENetException.
UString PortCommand(const platform::SocketAddress& address);
// The part after the last "\" or "/".
UString FileNamePart(UStringView path);
// The feature line whose first word, after leading blanks, is the name without regard to case.
const UString* FindCapability(const std::vector<UString>& capabilities, UStringView name);
// Servers whose greeting shows they answer "SITE ZONE".
bool GreetingWantsSiteZone(UStringView firstLine);
// Whether a "SITE" feature line lists "ZONE" among its facts separated by ";".
bool SiteListsZone(const UString* siteLine);
