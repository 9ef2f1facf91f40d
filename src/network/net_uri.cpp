/*
 * Splits an address with plain string searches and no decoding. Control characters are refused
 * first. Then the query and fragment come off and backslashes become slashes, and the text after
 * "://" splits into authority and path. Without "://" the whole remainder is path and no host is
 * set.
 */
#include "network/net_uri.h"

#include <algorithm>

#include "network/net_exceptions.h"

namespace {

bool IsControl(char16_t c) { return c < u' ' || c == 0x7F; }

// The query begins at the first "?" before any "#"; the fragment at the first "#", so that a
// "?" inside a fragment never reaches the server.
void SplitOffQueryAndFragment(UString& rest, TNetURI& uri) {
    const size_t hash = rest.find(u'#');
    if (hash != UString::npos) {
        uri.Fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find(u'?');
    if (question != UString::npos) {
        uri.Query = rest.substr(question + 1);
        rest.resize(question);
    }
}

void SplitAuthority(UStringView authority, TNetURI& uri) {
    // The last "@" ends the user info, so "u@x:p@host" gives Username "u@x", Password "p" and Host
    // "host".
    const size_t at = authority.rfind(u'@');
    if (at != UStringView::npos) {
        const UStringView user = authority.substr(0, at);
        const size_t colon = user.find(u':');
        uri.Username = UString(user.substr(0, colon));
        if (colon != UStringView::npos) uri.Password = UString(user.substr(colon + 1));
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with(u'[')) {
        const size_t close = authority.find(u']');
        // "[::1]:8080" gives Host "::1" and Port "8080"; without a "]" the host is everything
        // after "[", and text after "]" that does not start with ":" is dropped.
        uri.Host = UString(authority.substr(1, close == UStringView::npos ? UStringView::npos : close - 1));
        authority.remove_prefix(close == UStringView::npos ? authority.size() : close + 1);
        if (authority.starts_with(u':')) uri.Port = UString(authority.substr(1));
        return;
    }
    const size_t colon = authority.find(u':');
    uri.Host = UString(authority.substr(0, colon));
    if (colon != UStringView::npos) uri.Port = UString(authority.substr(colon + 1));
}

void SplitPath(UStringView path, TNetURI& uri) {
    const size_t lastSlash = path.rfind(u'/');
    if (lastSlash == UStringView::npos) {
        uri.Path = u"/";
        uri.Document = UString(path);
        return;
    }
    uri.Path = UString(path.substr(0, lastSlash + 1));
    uri.Document = UString(path.substr(lastSlash + 1));
}

}  // namespace

TNetURI TNetURI::Parse(UStringView url) {
    if (std::any_of(url.begin(), url.end(), IsControl))
        throw ENetInvalidURL(u"Invalid URL: it contains a control character.");
    TNetURI uri;
    UString rest(url);
    SplitOffQueryAndFragment(rest, uri);
    // Backslashes are turned only after the query and fragment are split off, so a "\" in either
    // is kept as written.
    std::replace(rest.begin(), rest.end(), u'\\', u'/');
    const size_t schemeEnd = rest.find(u"://");
    if (schemeEnd == UString::npos) {  // no authority: all of it is path
        SplitPath(rest, uri);
        return uri;
    }
    uri.Protocol = rest.substr(0, schemeEnd);
    const UStringView afterScheme = UStringView(rest).substr(schemeEnd + 3);
    const size_t slash = afterScheme.find(u'/');
    SplitAuthority(afterScheme.substr(0, slash), uri);
    SplitPath(slash == UStringView::npos ? UStringView() : afterScheme.substr(slash), uri);
    return uri;
}

UString TNetURI::HostForWire() const { return HostIsIPv6() ? u"[" + Host + u"]" : Host; }
