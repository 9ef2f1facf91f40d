#pragma once
// One cookie as RFC 6265 section 5.3 stores it, and the parsing of a Set-Cookie value.
#include <chrono>
#include <optional>

#include "base/ustring.h"

struct TNetCookie {
    UString Name;
    UString Value;
    UString Domain;  // lower case, without a leading "."
    UString Path;
    bool HostOnly = true;
    bool Persistent = false;
    bool Secure = false;
    std::chrono::sys_seconds Expires{};
    std::chrono::sys_seconds Creation{};
    std::chrono::sys_seconds LastAccess{};
};

// The parts of a Set-Cookie value (RFC 6265 section 5.2). Nullopt for a value the client must
// ignore. An attribute named twice counts with its last value.
struct TSetCookie {
    UString Name;
    UString Value;
    std::optional<std::chrono::sys_seconds> Expires;  // from Max-Age, else Expires
    std::optional<UString> Domain;
    std::optional<UString> Path;
    bool Secure = false;
};

std::optional<TSetCookie> ParseSetCookie(UStringView text, std::chrono::sys_seconds now);
