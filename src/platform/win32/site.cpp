#include "platform/site.h"


#include <vector>

#include "platform/win32/wide.h"

namespace platform {

// The same variables as on every build, so that tests and the demonstration can point the
// Windows program at loopback too. A workstation sets none of them.
std::optional<UString> SiteOverride(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const DWORD needed = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed <= 1) return std::nullopt;
    std::vector<wchar_t> value(needed);
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    return win32::FromWide(value.data(), length);
}

}  // namespace platform
