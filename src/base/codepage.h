#pragma once
// The ANSI code page of the system: Windows-1252. Text files that the system writes and reads,
// and the fixed-capacity settings texts, are in it.
#include <string>
#include <string_view>

#include "base/ustring.h"

// Every byte maps to one character; the five bytes the page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same value, as Windows does.
UString FromAnsi(std::string_view bytes);
// Characters the page cannot represent become "?".
std::string ToAnsi(UStringView text);
