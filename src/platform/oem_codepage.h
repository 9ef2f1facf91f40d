#pragma once
// The console's OEM code page: the one the command processor reads command scripts in, which is
// not the ANSI code page of the system's other text files.
#include <string>
#include <string_view>

#include "base/ustring.h"

namespace platform {

// Its number, as messages name it (437 on most Western machines, 850 on some).
unsigned OemCodePage();

// Characters the page cannot hold become a stand-in byte ("?" or a look-alike the system picks):
// a text is held by the page only when FromOem gives it back unchanged.
std::string ToOem(UStringView text);
UString FromOem(std::string_view bytes);

}  // namespace platform
