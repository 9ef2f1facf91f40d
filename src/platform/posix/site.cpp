/*
 * Reads a site setting from the environment; unset or empty counts as absent.
 */
#include "platform/site.h"

#include <cstdlib>

namespace platform {

std::optional<UString> SiteOverride(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return FromUtf8(value);
}

}  // namespace platform
