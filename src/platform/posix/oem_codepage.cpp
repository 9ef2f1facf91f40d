#include "platform/oem_codepage.h"

#include "base/codepage.h"

namespace platform {

// The stand-ins' machine is a Western one with its consoles in code page 437, as wine's prefix
// has them, so that a script the program writes here is read as the same script there.
unsigned OemCodePage() { return 437; }

std::string ToOem(UStringView text) { return ToCodePage437(text); }

UString FromOem(std::string_view bytes) { return FromCodePage437(bytes); }

}  // namespace platform
