#include "platform/computer_name.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "base/ustring.h"

namespace platform {

namespace {

// Windows reports the NetBIOS name: upper case, at most 15 characters.
UString HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    UString name = FromUtf8(host).substr(0, 15);
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return name;
}

}  // namespace

bool GetComputerName(std::span<char16_t> buffer, std::uint32_t& size) {
    const char* configured = std::getenv("COMPUTERNAME");
    const UString name = configured ? FromUtf8(configured) : HostName();
    if (name.empty()) return false;
    if (size > buffer.size() || name.size() + 1 > size) {
        size = static_cast<std::uint32_t>(name.size() + 1);
        return false;
    }
    name.copy(buffer.data(), name.size());
    buffer[name.size()] = u'\0';
    size = static_cast<std::uint32_t>(name.size());
    return true;
}

}  // namespace platform
