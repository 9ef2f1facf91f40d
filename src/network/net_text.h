#pragma once
// Text on the wire of the text protocols: 7-bit ASCII, names compared without regard to case.
#include <string>
#include <string_view>

#include "base/strutils.h"
#include "base/ustring.h"

// A character above 127 goes out as "?".
std::string ToWireAscii(UStringView text);
// A byte above 127 comes in as U+FFFD.
UString FromWireAscii(std::string_view bytes);

