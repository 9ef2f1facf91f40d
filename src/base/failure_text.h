#pragma once
// The words a failure is shown in, in the activity log and by the command-line tools alike.
#include "base/ustring.h"

// The failure's message, or "Unknown error message" when the message is empty.
UString FailureLogText(UStringView message);
