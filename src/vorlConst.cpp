/*
 * Defines the process-wide settings variables and ShortString's conversion to and from the ANSI
 * code page. It also gives the update address and the FTP host and port, each of which a site
 * override can replace.
 */
#include "vorlConst.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/strutils.h"
#include "platform/site.h"

UString DownloadDir;
ShortString SmtpHost;
ShortString SmtpUserId;
ShortString SmtpPassword;

ShortString& ShortString::operator=(UStringView text) {
    // Cutting the text to 255 characters before conversion, then clamping the byte count, keeps
    // length_ within both the array and a uint8_t.
    const std::string bytes = ToAnsi(text.substr(0, Capacity));
    length_ = static_cast<std::uint8_t>(std::min(bytes.size(), Capacity));
    std::copy_n(bytes.begin(), length_, chars_.begin());
    return *this;
}

UString ShortString::ToString() const { return FromAnsi(Bytes()); }

UString UpdateBaseUrl() {
    return platform::SiteOverride("VORL_UPDATE_URL").value_or(u"http://updates.tallmere.example/dmdocuments/tkrplxupdate/");
}

UString FtpHost() { return platform::SiteOverride("VORL_FTP_HOST").value_or(UString(CompiledFtpHost)); }

std::uint16_t FtpPort() {
    const auto text = platform::SiteOverride("VORL_FTP_PORT");
    if (!text) return 21;
    const std::int32_t port = StrToInt(*text);
    // Zero, negative values and values above 65535 are refused rather than wrapped into a
    // uint16_t.
    if (port < 1 || port > 65535) throw EConvertError(Format(u"'%s' is not a valid port number", {UStringView(*text)}));
    return static_cast<std::uint16_t>(port);
}
