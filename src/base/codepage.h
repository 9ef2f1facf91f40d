#pragma once
// The single-byte code pages the system writes and reads: Windows-1252, the ANSI code page of its
// text files and fixed-capacity settings texts, and code page 437, the OEM code page in which the
// command processor of a Western machine reads command scripts.
#include <string>
#include <string_view>

#include "base/ustring.h"

// Every byte maps to one character; the five bytes the page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same value, as Windows does.
UString FromAnsi(std::string_view bytes);
// Characters the page cannot represent become "?".
std::string ToAnsi(UStringView text);

// Every byte maps to one character; the bytes below 0x80 are ASCII, control characters included.
UString FromCodePage437(std::string_view bytes);
// Characters the page cannot represent become "?".
std::string ToCodePage437(UStringView text);
