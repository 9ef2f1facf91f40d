#pragma once
// The system's UTF-16 texts as FLTK wants them, and back.
#include <string>

#include "base/ustring.h"

namespace ui::fltk {

// UTF-8 with CR LF and lone CR turned into LF, FLTK's only line break.
std::string ToFltk(UStringView text);
// For a widget label: FLTK reads "@" as the start of a symbol, "@@" is a plain "@".
std::string ToFltkLabel(UStringView text);
// For a menu item shown as it is: "&" would mark an access key, "&&" is a plain "&".
std::string ToFltkItemLabel(UStringView text);
// UTF-8 from an edit widget; with crlf, its line breaks become CR LF as the system keeps them.
UString FromFltk(const char* utf8, bool crlf = false);

// Positions: FLTK counts bytes of UTF-8, the system counts UTF-16 units.
int Utf8ToUtf16Offset(const std::string& utf8, int byteOffset);
int Utf16ToUtf8Offset(UStringView text, int unitOffset);

}  // namespace ui::fltk
