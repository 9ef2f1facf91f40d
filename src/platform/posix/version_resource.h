#pragma once
// Version data read straight from the bytes of a file, with no help from the operating system:
// the RT_VERSION resource of a Windows PE file, or the section this machine's own ELF programs
// carry it in. The bytes may come from anywhere: broken or hostile input yields "none", never a
// read outside the span.
#include "platform/posix/byte_reader.h"

namespace platform::version_resource {

// The version data of a PE or ELF image, only when its root node lies wholly inside it.
Bytes FindVersionData(Bytes image);

}  // namespace platform::version_resource
