#pragma once
// The section in which this machine's own ELF programs carry their version data, found through
// the section header table. Every offset taken from the image is checked against it.
#include <string_view>

#include "platform/posix/byte_reader.h"

namespace platform::version_resource {

// The ELF section that holds a program's version data, the same bytes a PE keeps as RT_VERSION.
inline constexpr std::string_view kElfSection = ".vorl.version";

// The contents of the kElfSection section of a 32- or 64-bit ELF image; empty when there is none.
Bytes FindInElf(Bytes image);

}  // namespace platform::version_resource
