#pragma once
#include "base/ustring.h"

namespace platform {

// The full path of the running program's own file.
UString ModuleFileName();

}  // namespace platform
