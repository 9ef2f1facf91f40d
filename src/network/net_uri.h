#pragma once
// An address as the HTTP client takes it apart. Only the splitting is done here; nothing is
// decoded or checked beyond what keeps the request well formed.
#include "base/ustring.h"

struct TNetURI {
    UString Protocol;  // as written, "http" or "HTTP"
    UString Username;
    UString Password;
    UString Host;      // without the brackets of an IPv6 address
    UString Port;      // as written; empty when the address has none
    UString Path;      // from the first "/" up to and including the last one
    UString Document;  // the rest after the path
    UString Query;     // after "?", without it
    UString Fragment;  // after "#", without it

    // Raises ENetInvalidURL for control characters, which would let the address add lines to
    // the request.
    static TNetURI Parse(UStringView url);
    bool HostIsIPv6() const { return Host.find(u':') != UString::npos; }
    // The host as it goes on the wire: an IPv6 address in brackets.
    UString HostForWire() const;
};
