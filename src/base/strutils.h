#pragma once
#include <cstdint>
#include <string>

#include "base/ustring.h"

// Removes every leading and trailing character from U+0000 to U+0020.
UString Trim(UStringView text);

// Optional leading blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x", "X", "0x" or "0X", up to the end of the text, within 32 bits. Anything else raises
// EConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(UStringView text);

// Names and keywords compare without regard to the case of the letters A to Z, as the system's
// protocols and file names do.
UString LowerAscii(UStringView text);
bool SameTextIgnoringCase(UStringView a, UStringView b);
bool ContainsIgnoringCase(UStringView text, UStringView part);

// The text as UTF-8 for one line of a log or a listing: backslash, tab, CR and LF become the
// two-character escapes \\, \t, \r and \n, so that a line always ends where its text does.
std::string EscapeForLine(UStringView text);
