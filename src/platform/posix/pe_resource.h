#pragma once
// The RT_VERSION resource of a Windows PE file, found through its headers, section table and
// resource tree. Every offset taken from the image is checked against it.
#include "platform/posix/byte_reader.h"

namespace platform::version_resource {

// The RT_VERSION data of a PE32 or PE32+ image: the first name, first language. Empty when
// there is none or the image is malformed.
Bytes FindInPe(Bytes image);

}  // namespace platform::version_resource
