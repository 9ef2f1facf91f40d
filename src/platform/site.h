#pragma once
// Where this machine may point the program's compiled-in site addresses elsewhere (a test server
// on loopback, a demonstration): nothing on Windows, environment variables here.
#include <optional>

#include "base/ustring.h"

namespace platform {

// The value of an override such as "VORL_UPDATE_URL", when one is set and not empty.
std::optional<UString> SiteOverride(const char* name);

}  // namespace platform
