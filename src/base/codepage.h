#pragma once
// The single-byte code page the system writes and reads: Windows-1252, the ANSI code page of its
// text files and fixed-capacity settings texts.
#include <string>
#include <string_view>

#include "base/ustring.h"

// Every byte maps to one character; the five bytes the page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same value, as Windows does.
UString FromAnsi(std::string_view bytes);
// Characters the page cannot represent become "?".
std::string ToAnsi(UStringView text);
