#include "vorlConst.h"

#include <algorithm>

#include "base/codepage.h"
#include "platform/site.h"

UString DownloadDir;
ShortString SmtpHost;
ShortString SmtpUserId;
ShortString SmtpPassword;

ShortString& ShortString::operator=(UStringView text) {
    const std::string bytes = ToAnsi(text.substr(0, Capacity));
    length_ = static_cast<std::uint8_t>(std::min(bytes.size(), Capacity));
    std::copy_n(bytes.begin(), length_, chars_.begin());
    return *this;
}

UString ShortString::ToString() const { return FromAnsi(Bytes()); }

UString UpdateBaseUrl() {
    return platform::SiteOverride("VORL_UPDATE_URL").value_or(u"http://updates.tallmere.example/dmdocuments/tkrplxupdate/");
}
