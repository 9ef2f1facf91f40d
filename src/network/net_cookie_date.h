#pragma once
// The date of a cookie's Expires attribute, read the forgiving way of RFC 6265 section 5.1.1,
// since servers write dates in many shapes.
#include <chrono>
#include <optional>

#include "base/ustring.h"

std::optional<std::chrono::sys_seconds> ParseCookieDate(UStringView text);
