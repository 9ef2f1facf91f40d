#include "network/net_ftp_text.h"

#include <array>

#include "base/format.h"
#include "base/strutils.h"
#include "network/net_exceptions.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

UStringView FirstWord(UStringView line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return line.substr(0, end);
}

bool IsNumericAddress(UStringView host) {
    if (host.find(u':') != UStringView::npos) return true;  // IPv6
    int dots = 0;
    for (const char16_t c : host) {
        if (c == u'.') ++dots;
        else if (c < u'0' || c > u'9') return false;
    }
    return dots == 3;
}

}  // namespace

UString HostArgument(UStringView host) {
    const bool bracketed = host.size() >= 2 && host.front() == u'[' && host.back() == u']';
    if (bracketed || !IsNumericAddress(host)) return UString(host);
    return u"[" + UString(host) + u"]";
}

UString PortCommand(const platform::SocketAddress& address) {
    if (address.family != platform::AddressFamily::IPv4)
        throw ENetException(u"Active mode needs an IPv4 control connection.");
    const auto& a = address.address;
    return Format(u"PORT %d,%d,%d,%d,%d,%d", {std::int64_t{a[0]}, std::int64_t{a[1]}, std::int64_t{a[2]},
                                            std::int64_t{a[3]}, std::int64_t{address.port >> 8},
                                            std::int64_t{address.port & 0xFF}});
}

UString FileNamePart(UStringView path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return UString(slash == UStringView::npos ? path : path.substr(slash + 1));
}

const UString* FindCapability(const std::vector<UString>& capabilities, UStringView name) {
    for (const UString& line : capabilities)
        if (SameTextIgnoringCase(FirstWord(line), name)) return &line;
    return nullptr;
}

bool GreetingWantsSiteZone(UStringView firstLine) {
    static constexpr std::array<UStringView, 4> kProducts = {u"Serv-U ", u"BPFTP Server ", u"TitanFTP server ",
                                                             u"Titan FTP Server "};
    for (const UStringView product : kProducts)
        if (firstLine.starts_with(product)) return true;
    return false;
}

bool SiteListsZone(const UString* siteLine) {
    if (!siteLine) return false;
    UStringView facts = *siteLine;
    while (!facts.empty() && IsBlank(facts.front())) facts.remove_prefix(1);
    facts.remove_prefix(FirstWord(facts).size());
    while (!facts.empty()) {
        const std::size_t end = facts.find(u';');
        if (SameTextIgnoringCase(Trim(facts.substr(0, end)), u"ZONE")) return true;
        if (end == UStringView::npos) break;
        facts.remove_prefix(end + 1);
    }
    return false;
}
