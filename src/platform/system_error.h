#pragma once
#include "base/ustring.h"

namespace platform {

// The text the system gives for an error number of the last call, in the words a Windows user
// reads for the same failure (ending in a full stop, as those do). pathMissing tells a missing
// folder from a missing file, which one error number covers here.
UString SystemErrorText(int errorNumber, bool pathMissing = false);

}  // namespace platform
