#include "network/net_cookie_manager.h"

#include <algorithm>

#include "network/net_text.h"

namespace {

using Time = TNetCookieManager::Time;

UString RequestPath(const TNetURI& uri) { return uri.Path + uri.Document; }

bool IsIPAddress(UStringView host) {
    if (host.find(u':') != UStringView::npos) return true;
    return std::all_of(host.begin(), host.end(), [](char16_t c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

bool DomainMatch(UStringView host, UStringView domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == u'.' &&
           !IsIPAddress(host);
}

// Up to, not including, the last "/" of the request path; "/" when there is nothing before it.
UString DefaultPath(UStringView path) {
    if (path.empty() || path.front() != u'/') return u"/";
    const size_t last = path.rfind(u'/');
    return last == 0 ? UString(u"/") : UString(path.substr(0, last));
}

bool PathMatch(UStringView requestPath, UStringView cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.ends_with(u'/') || requestPath[cookiePath.size()] == u'/';
}

}  // namespace

void TNetCookieManager::AddServerCookie(UStringView setCookie, const TNetURI& uri, Time now) {
    const auto parsed = ParseSetCookie(setCookie, now);
    if (!parsed) return;
    const UString host = LowerAscii(uri.Host);
    TNetCookie cookie;
    cookie.Name = parsed->Name;
    cookie.Value = parsed->Value;
    cookie.Creation = cookie.LastAccess = now;
    cookie.Persistent = parsed->Expires.has_value();
    cookie.Expires = parsed->Expires.value_or(Time::max());
    cookie.Secure = parsed->Secure;
    if (!parsed->Domain || parsed->Domain->empty()) {
        cookie.Domain = host;
    } else if (parsed->Domain->find(u'.') == UString::npos) {
        // A domain without an inner dot stands for a whole top-level domain: a public suffix,
        // good only for the host of that very name.
        if (*parsed->Domain != host) return;
        cookie.Domain = host;
    } else {
        if (!DomainMatch(host, *parsed->Domain)) return;
        cookie.HostOnly = false;
        cookie.Domain = *parsed->Domain;
    }
    const UString path = parsed->Path.value_or(u"");
    cookie.Path = path.starts_with(u'/') ? path : DefaultPath(RequestPath(uri));

    RemoveExpired(now);
    Store(std::move(cookie), now);
}

// A cookie that has already expired only deletes the one it replaces.
void TNetCookieManager::Store(TNetCookie cookie, Time now) {
    const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const TNetCookie& c) {
        return c.Name == cookie.Name && c.Domain == cookie.Domain && c.Path == cookie.Path;
    });
    if (same != cookies_.end()) {
        cookie.Creation = same->Creation;
        cookies_.erase(same);
    }
    if (cookie.Persistent && cookie.Expires <= now) return;
    const UString domain = cookie.Domain;
    cookies_.push_back(std::move(cookie));
    Evict(domain);
}

// The least recently used go first, of the domain that grew and then of the whole store.
void TNetCookieManager::Evict(const UString& domain) {
    auto leastRecent = [](const TNetCookie& a, const TNetCookie& b) { return a.LastAccess < b.LastAccess; };
    const auto inDomain = [&](const TNetCookie& c) { return c.Domain == domain; };
    while (static_cast<size_t>(std::count_if(cookies_.begin(), cookies_.end(), inDomain)) > kMaxPerDomain) {
        auto oldest = cookies_.end();
        for (auto it = cookies_.begin(); it != cookies_.end(); ++it)
            if (inDomain(*it) && (oldest == cookies_.end() || leastRecent(*it, *oldest))) oldest = it;
        cookies_.erase(oldest);
    }
    while (cookies_.size() > kMaxTotal)
        cookies_.erase(std::min_element(cookies_.begin(), cookies_.end(), leastRecent));
}

void TNetCookieManager::RemoveExpired(Time now) {
    std::erase_if(cookies_, [now](const TNetCookie& c) { return c.Persistent && c.Expires <= now; });
}

UString TNetCookieManager::CookieHeader(const TNetURI& uri, Time now) {
    RemoveExpired(now);
    const UString host = LowerAscii(uri.Host);
    const UString path = RequestPath(uri);
    std::vector<TNetCookie*> chosen;
    for (TNetCookie& c : cookies_) {
        const bool domainOk = c.HostOnly ? host == c.Domain : DomainMatch(host, c.Domain);
        if (domainOk && PathMatch(path, c.Path) && !c.Secure) chosen.push_back(&c);
    }
    // Longer paths first, then the older cookie (RFC 6265 section 5.4, step 2).
    std::stable_sort(chosen.begin(), chosen.end(), [](const TNetCookie* a, const TNetCookie* b) {
        if (a->Path.size() != b->Path.size()) return a->Path.size() > b->Path.size();
        return a->Creation < b->Creation;
    });
    UString header;
    for (TNetCookie* c : chosen) {
        c->LastAccess = now;
        if (!header.empty()) header += u"; ";
        header += c->Name + u"=" + c->Value;
    }
    return header;
}
