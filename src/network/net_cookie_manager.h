#pragma once
// The client's in-memory cookie store, kept by the rules of RFC 6265 (domain, path, expiry,
// host-only). Only plain HTTP is spoken, so cookies marked Secure are kept but never sent.
#include <chrono>
#include <cstddef>
#include <vector>

#include "base/ustring.h"
#include "network/net_cookie.h"
#include "network/net_uri.h"

class TNetCookieManager {
public:
    using Time = std::chrono::sys_seconds;

    // One Set-Cookie header value of a response to the address.
    void AddServerCookie(UStringView setCookie, const TNetURI& uri, Time now);
    // The value of the Cookie header for a request to the address; empty when nothing matches.
    UString CookieHeader(const TNetURI& uri, Time now);
    std::size_t Count() const { return cookies_.size(); }

    // Bounds that keep a server from filling memory, as RFC 6265 section 6.1 allows.
    static constexpr std::size_t kMaxPerDomain = 50;
    static constexpr std::size_t kMaxTotal = 3000;

private:
    void RemoveExpired(Time now);
    void Store(TNetCookie cookie, Time now);
    void Evict(const UString& domain);

    std::vector<TNetCookie> cookies_;
};
